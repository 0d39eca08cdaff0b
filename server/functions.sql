-- Server functions of the central bank BrxTiKu100 (PostgreSQL 15).
-- Load after schema.sql; needs the pgcrypto extension (crypt, gen_salt).
--
-- Names are unquoted and therefore stored folded (readvb6sqlversion, …); the
-- client calls them with an explicit cast on every argument.
--
-- The password functions are SECURITY DEFINER: they read and write 用户表.密码,
-- which the login role cannot touch itself. Their search_path is pinned so a
-- caller cannot slip its own objects in front of the tables or of crypt().

SET client_min_messages = warning;

-- The leading number of a text, as the original engines' Abs() read a text
-- column: leading blanks skipped, an optional sign, digits with optional
-- decimals; 0 when there is none; NULL for NULL.
CREATE FUNCTION brx_val(t text) RETURNS double precision
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN t IS NULL THEN NULL
              ELSE coalesce(substring(t from '^\s*([+-]?(?:[0-9]+(?:\.[0-9]*)?|\.[0-9]+))')::double precision, 0)
         END
$$;

-- Server check, run before every remote feature: the published program
-- version, the published base-parameter version and the server's clock.
-- Without the configuration row it gives one row of NULLs, which the client
-- reads as a failed check.
CREATE FUNCTION ReadVb6SqlVersion(OUT verVb6 real, OUT verSql real, OUT SqlNow timestamp(0))
LANGUAGE sql STABLE AS $$
  SELECT v.原版号, v.新版号, localtimestamp(0)
  FROM 版本表 v
  WHERE v.软件ID = 'BrxTiKu100'
$$;

-- Failed password checks ------------------------------------------------------
--
-- Passwords can be guessed through any function that proves one, so failed
-- checks are counted on the server, per account and per examinee, each under
-- a name (brx_account_guard, exams.sql's brx_exam_guard): after GuardLimit (5)
-- checks within GuardSeconds (600) of the first, the name's password checks
-- are refused for GuardSeconds from the fifth, the right password too. A
-- signed-in user or an examinee in his exam is not disturbed: his calls prove
-- him with the session key of his login, which no count touches.
--
-- The count must hold whatever the caller does with the transaction (a loop
-- of guesses inside one statement that fails at its end, or a transaction
-- rolled back), so it lives where a rollback cannot reach it: in sequences,
-- whose nextval and setval are never undone and take no row lock (a check
-- left open in a transaction blocks nobody). Each name has two, in the schema
-- brx_guard, which the login role cannot use:
--   * its tickets: every check that is not refused outright takes the next
--     number, before the password is compared;
--   * its count: the start of the current window (seconds since 1970), the
--     checks counted in it and the ticket of the check that wrote it.
-- A check judges by the count as written plus every ticket taken since the
-- one that wrote it, as failures: checks made side by side, in sessions of
-- their own, each see the others' tickets, so no more than five of a window
-- are ever judged, however they interleave, and one whose password matched
-- starts the count afresh.

CREATE SCHEMA brx_guard;
REVOKE ALL ON SCHEMA brx_guard FROM PUBLIC;

-- The sequences of the thing named 名: its count and its tickets.
CREATE FUNCTION brx_guard_counter(名 text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT 'brx_guard.' || quote_ident('f' || md5(名))
$$;
CREATE FUNCTION brx_guard_tickets(名 text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT 'brx_guard.' || quote_ident('t' || md5(名))
$$;

-- A count: its window's start, the checks counted in it (up to 15) and the
-- writer's ticket (its last 26 bits: tickets are compared within 2^25).
CREATE FUNCTION brx_guard_pack(起 bigint, 次数 bigint, 票 bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE AS $$
  SELECT ($1 << 30) + (least($2, 15) << 26) + ($3 & 67108863)
$$;
CREATE FUNCTION brx_guard_start(v bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE AS $$
  SELECT v >> 30
$$;
CREATE FUNCTION brx_guard_checks(v bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE AS $$
  SELECT (v >> 26) & 15
$$;
CREATE FUNCTION brx_guard_writer(v bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE AS $$
  SELECT v & 67108863
$$;
-- How many tickets came after ticket 票 up to ticket 后 (后 included); -1
-- when 后 came before 票.
CREATE FUNCTION brx_guard_since(票 bigint, 后 bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN d < 33554432 THEN d ELSE -1 END FROM (SELECT ($2 - $1) & 67108863 AS d) x
$$;

-- Makes the counter of 名 (nothing when it exists). It must be committed
-- before the first check: a counter made inside a check would go with a
-- rolled-back transaction, and with it the count. A new count's window lies
-- in 1970, long over.
CREATE FUNCTION brx_guard_make(名 text) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  EXECUTE format('CREATE SEQUENCE IF NOT EXISTS %s AS bigint MINVALUE 0 START 0', brx_guard_counter(名));
  EXECUTE format('CREATE SEQUENCE IF NOT EXISTS %s AS bigint START 1', brx_guard_tickets(名));
END
$$;

CREATE FUNCTION brx_guard_now() RETURNS bigint
LANGUAGE sql VOLATILE AS $$
  SELECT floor(extract(epoch FROM clock_timestamp()))::bigint
$$;

-- A sequence's value as it stands; NULL when there is no sequence.
CREATE FUNCTION brx_guard_read(seq regclass) RETURNS bigint
LANGUAGE plpgsql VOLATILE SET search_path = public, pg_temp AS $$
DECLARE
  v bigint;
BEGIN
  IF seq IS NULL THEN
    RETURN NULL;
  END IF;
  EXECUTE format('SELECT last_value FROM %s', seq) INTO v;
  RETURN v;
END
$$;

-- The count of 名 as written; NULL when 名 has no counter.
CREATE FUNCTION brx_guard_value(名 text) RETURNS bigint
LANGUAGE sql VOLATILE SET search_path = public, pg_temp AS $$
  SELECT brx_guard_read(to_regclass(brx_guard_counter(名)))
$$;

-- True while a count v refuses checks at the time now_s: five checks counted
-- in its window, and GuardSeconds not yet over since the fifth. Without a
-- counter (a name made before the counters were) always true: refused rather
-- than uncounted.
CREATE FUNCTION brx_guard_refuses(v bigint, now_s bigint) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT v IS NULL OR (brx_guard_checks(v) >= 5 AND now_s < brx_guard_start(v) + 600)
$$;

-- True while 名's checks are refused.
CREATE FUNCTION brx_guard_locked(名 text) RETURNS boolean
LANGUAGE sql VOLATILE SET search_path = public, pg_temp AS $$
  SELECT brx_guard_refuses(brx_guard_value(名), brx_guard_now())
$$;

-- Writes 名's count for the check of ticket 票, unless a check of a later
-- ticket has written it meanwhile: that one counted this check already.
CREATE FUNCTION brx_guard_write(名 text, 起 bigint, 次数 bigint, 票 bigint) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path = public, pg_temp AS $$
DECLARE
  counter constant regclass := to_regclass(brx_guard_counter(名));
BEGIN
  IF brx_guard_since(票, brx_guard_writer(brx_guard_read(counter))) <= 0 THEN
    PERFORM setval(counter, brx_guard_pack(起, 次数, 票), true);
  END IF;
END
$$;

-- Before a check of 名's password: the check's ticket, or NULL when the
-- check is refused. A check that is judged counts as a failure until
-- brx_guard_passed clears the count. While the count as written refuses,
-- no ticket is taken and nothing counted. A window that is over gives way
-- to one that starts with the checks of the tickets since.
CREATE FUNCTION brx_guard_attempt(名 text) RETURNS bigint
LANGUAGE plpgsql VOLATILE SET search_path = public, pg_temp AS $$
DECLARE
  tickets constant regclass := to_regclass(brx_guard_tickets(名));
  now_s constant bigint := brx_guard_now();
  ticket bigint;
  v bigint := brx_guard_value(名);
  started bigint;
  counted bigint;
  unknown bigint;
  judged boolean;
BEGIN
  IF tickets IS NULL OR brx_guard_refuses(v, now_s) THEN
    RETURN NULL;
  END IF;
  ticket := nextval(tickets);
  v := brx_guard_value(名);
  started := brx_guard_start(v);
  counted := brx_guard_checks(v);
  -- The checks of the tickets between the writer's and this one, still
  -- running or their writes overtaken, count as failures. A count written
  -- by a later ticket counted this one among those already.
  unknown := greatest(brx_guard_since(brx_guard_writer(v), ticket - 1), 0);
  IF now_s >= started + 600 THEN
    started := now_s;
    counted := 0;
  END IF;
  judged := counted + unknown < 5;
  IF counted < 5 AND counted + unknown + judged::integer >= 5 THEN
    started := now_s;   -- the refusal runs from the fifth
  END IF;
  PERFORM brx_guard_write(名, started, counted + unknown + judged::integer, ticket);
  RETURN CASE WHEN judged THEN ticket END;
END
$$;

-- After the check of ticket 票 found 名's password right: the count starts
-- afresh.
CREATE FUNCTION brx_guard_passed(名 text, 票 bigint) RETURNS void
LANGUAGE sql VOLATILE SET search_path = public, pg_temp AS $$
  SELECT brx_guard_write($1, brx_guard_now(), 0, $2)
$$;

-- 名's password is replaced, or its refusal lifted by hand: the count starts
-- afresh. Nothing when 名 has no counter.
CREATE FUNCTION brx_guard_clear(名 text) RETURNS void
LANGUAGE sql VOLATILE SET search_path = public, pg_temp AS $$
  SELECT brx_guard_passed($1, nextval(t)) FROM to_regclass(brx_guard_tickets($1)) t WHERE t IS NOT NULL
$$;

-- The counter of 名 goes with the thing it counted for. A check of 名 still
-- open in some transaction holds the sequences: then, rather than wait for
-- it, the count is cleared and the counter left to whatever takes the name
-- again.
CREATE FUNCTION brx_guard_drop(名 text) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp SET lock_timeout = '100ms' AS $$
BEGIN
  EXECUTE format('DROP SEQUENCE IF EXISTS %s, %s', brx_guard_counter(名), brx_guard_tickets(名));
EXCEPTION WHEN lock_not_available THEN
  PERFORM brx_guard_clear(名);
END
$$;

-- The name an account's failures are counted under.
CREATE FUNCTION brx_account_guard(用户号 text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT 'account:' || lower($1)
$$;

-- Every account gets its counter when it is made, however it is made.
CREATE FUNCTION brx_account_made() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  PERFORM brx_guard_make(brx_account_guard(NEW.用户号));
  RETURN NULL;
END
$$;
CREATE TRIGGER 用户表_计数 AFTER INSERT ON 用户表 FOR EACH ROW EXECUTE FUNCTION brx_account_made();
DO $$
BEGIN
  PERFORM brx_guard_make(brx_account_guard(u.用户号)) FROM 用户表 u;
END
$$;

-- Passwords ------------------------------------------------------------------
--
-- Account passwords are kept as bcrypt hashes of cost 10 of the password's
-- SHA-256 digest (base64), marked "sha256:": bcrypt reads only the first 72
-- bytes of what it is given, which would be 24 Chinese characters of a
-- password, and the digest always fits. A hash without the mark, bcrypt of the
-- password itself, is still checked and is replaced by the current form once
-- its password is proven. Every check of a password spends exactly one
-- comparison of the current cost, whether the account exists, the password is
-- right or wrong, so the time a check takes tells nothing. The helpers below
-- are used by the SECURITY DEFINER functions only; nobody else may run them.

-- The text bcrypt is given for a password.
CREATE FUNCTION brx_password_digest(口令 text) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = public, pg_temp AS $$
  SELECT encode(sha256(convert_to(coalesce(口令, ''), 'UTF8')), 'base64')
$$;

-- A new hash of the password in the current form.
CREATE FUNCTION brx_hash_password(口令 text) RETURNS text
LANGUAGE sql VOLATILE SET search_path = public, pg_temp AS $$
  SELECT 'sha256:' || crypt(brx_password_digest(口令), gen_salt('bf', 10))
$$;

-- The cost of a bcrypt hash, marked or not; 0 for anything else.
CREATE FUNCTION brx_hash_cost(hash text) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce(substring(hash from '^(?:sha256:)?\$2[abxy]?\$([0-9]{2})\$')::integer, 0)
$$;

-- True when the hash is of the current form and cost.
CREATE FUNCTION brx_hash_is_current(hash text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT hash LIKE 'sha256:%' AND brx_hash_cost(hash) >= 10
$$;

-- True when 口令 is the password the hash was made of.
CREATE FUNCTION brx_password_matches(口令 text, hash text) RETURNS boolean
LANGUAGE plpgsql VOLATILE SET search_path = public, pg_temp AS $$
DECLARE
  bare text;
BEGIN
  IF hash LIKE 'sha256:%' THEN
    bare := substr(hash, 8);
    RETURN crypt(brx_password_digest(口令), bare) = bare;
  END IF;
  RETURN crypt(coalesce(口令, ''), hash) = hash;
END
$$;

-- A fixed hash of the current form and cost, of a random text nobody knows:
-- what a password given for an unknown account is compared with.
CREATE FUNCTION brx_unknown_hash() RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT 'sha256:$2a$10$I5COyeoZSxK.Hq.saTnJdOWZAM0VRkZtnlw30/fjo5GHMSNJ/zknO'::text
$$;

-- The hash a password given for 登录名 is compared with: the account's own,
-- or brx_unknown_hash() when there is no such account.
CREATE FUNCTION brx_login_hash(登录名 text) RETURNS text
LANGUAGE sql STABLE SET search_path = public, pg_temp AS $$
  SELECT coalesce((SELECT u.密码 FROM 用户表 u WHERE lower(u.用户号) = lower(登录名)), brx_unknown_hash())
$$;

-- The account's number as stored, its credit level and its standing as one
-- of the two administrator accounts (1 the first, 2 the second, 0 none).
CREATE FUNCTION brx_account_standing(用户号 text)
RETURNS TABLE (用户号 varchar, 信誉度 smallint, 管理员 smallint)
LANGUAGE sql STABLE SET search_path = public, pg_temp AS $$
  SELECT u.用户号, u.信誉度, coalesce((SELECT a.序号 FROM 管理员表 a WHERE a.用户号 = u.用户号), 0::smallint)
  FROM 用户表 u WHERE u.用户号 = $1
$$;

-- The account 登录名 (any ASCII letter case) when 口令 is its password
-- (exactly), counted as above: no row for a wrong password, an unknown
-- account, or an account whose checks are refused for now (no comparison is
-- made then). A hash of an older form or a lower cost costs one more
-- comparison at the current cost and is replaced once its password is proven.
CREATE FUNCTION brx_password_account(登录名 text, 口令 text)
RETURNS TABLE (用户号 varchar, 信誉度 smallint, 管理员 smallint)
LANGUAGE plpgsql VOLATILE SET search_path = public, pg_temp AS $$
#variable_conflict use_column
DECLARE
  target 用户表.用户号%TYPE;
  hash text;
  ticket bigint;
  matches boolean;
BEGIN
  SELECT u.用户号, u.密码 INTO target, hash FROM 用户表 u WHERE lower(u.用户号) = lower(登录名);
  IF NOT FOUND THEN
    PERFORM brx_password_matches(口令, brx_unknown_hash());
    RETURN;
  END IF;
  ticket := brx_guard_attempt(brx_account_guard(target));
  IF ticket IS NULL THEN
    RETURN;
  END IF;
  IF brx_hash_cost(hash) < 10 THEN
    PERFORM brx_password_matches(口令, brx_unknown_hash());
  END IF;
  matches := brx_password_matches(口令, hash);
  IF NOT matches OR coalesce(口令, '') = '' THEN
    RETURN;
  END IF;
  PERFORM brx_guard_passed(brx_account_guard(target), ticket);
  IF NOT brx_hash_is_current(hash) THEN
    UPDATE 用户表 u SET 密码 = brx_hash_password(口令) WHERE u.用户号 = target;
  END IF;
  RETURN QUERY SELECT * FROM brx_account_standing(target);
END
$$;

-- True while the password checks of the account 登录名 are refused.
CREATE FUNCTION brx_account_locked(登录名 text) RETURNS boolean
LANGUAGE sql VOLATILE SET search_path = public, pg_temp AS $$
  SELECT coalesce((SELECT brx_guard_locked(brx_account_guard(u.用户号))
                   FROM 用户表 u WHERE lower(u.用户号) = lower(登录名)), false)
$$;

-- Session keys ---------------------------------------------------------------
--
-- A successful remote login hands the client a random key; the client proves
-- the signed-in account with it instead of the password for the rest of the
-- session, so a refusal of the account's password checks never disturbs a
-- user already signed in. Only the key's SHA-256 is kept. A key lasts
-- SessionHours (12) after its last use.

CREATE TABLE brx_account_sessions (
    摘要       bytea            PRIMARY KEY,
    用户号     varchar(8)       NOT NULL,
    过期       timestamp(0)     NOT NULL
);
CREATE INDEX brx_account_sessions_用户号 ON brx_account_sessions (用户号);
REVOKE ALL ON brx_account_sessions FROM PUBLIC;

CREATE FUNCTION brx_key_digest(键 text) RETURNS bytea
LANGUAGE sql IMMUTABLE AS $$
  SELECT sha256(convert_to(coalesce(键, ''), 'UTF8'))
$$;

-- A new key for the account: its text, given to the client once. Expired
-- keys go (those another login is deleting are left to it: nobody waits for
-- another's transaction), and all but the account's newest keys beyond
-- twenty.
CREATE FUNCTION brx_new_session_key(用户号 text) RETURNS text
LANGUAGE plpgsql VOLATILE SET search_path = public, pg_temp AS $$
DECLARE
  key text := encode(gen_random_bytes(32), 'hex');
BEGIN
  DELETE FROM brx_account_sessions s
  WHERE s.摘要 IN (SELECT k.摘要 FROM brx_account_sessions k WHERE k.过期 <= localtimestamp(0)
                   FOR UPDATE SKIP LOCKED);
  DELETE FROM brx_account_sessions s
  WHERE s.用户号 = $1
    AND s.摘要 NOT IN (SELECT k.摘要 FROM brx_account_sessions k WHERE k.用户号 = $1 ORDER BY k.过期 DESC LIMIT 19);
  INSERT INTO brx_account_sessions (摘要, 用户号, 过期)
  VALUES (brx_key_digest(key), $1, localtimestamp(0) + interval '12 hours');
  RETURN key;
END
$$;

-- The account 登录名 (any ASCII letter case) when 键 is a live session key of
-- it; no row otherwise. A key in use is kept alive.
CREATE FUNCTION brx_session_account(登录名 text, 键 text)
RETURNS TABLE (用户号 varchar, 信誉度 smallint, 管理员 smallint)
LANGUAGE plpgsql VOLATILE SET search_path = public, pg_temp AS $$
#variable_conflict use_column
DECLARE
  target 用户表.用户号%TYPE;
  expires timestamp(0);
BEGIN
  SELECT s.用户号, s.过期 INTO target, expires FROM brx_account_sessions s
  WHERE s.摘要 = brx_key_digest(键) AND lower(s.用户号) = lower(登录名) AND s.过期 > localtimestamp(0);
  IF NOT FOUND THEN
    RETURN;
  END IF;
  IF expires < localtimestamp(0) + interval '11 hours' THEN
    UPDATE brx_account_sessions s SET 过期 = localtimestamp(0) + interval '12 hours'
    WHERE s.摘要 = brx_key_digest(键);
  END IF;
  RETURN QUERY SELECT * FROM brx_account_standing(target);
END
$$;

-- The account proven by 口令: a live session key of the account (no
-- comparison, no count), else its password (brx_password_account). What every
-- function that acts for a user proves him with.
CREATE FUNCTION brx_proven_account(登录名 text, 口令 text)
RETURNS TABLE (用户号 varchar, 信誉度 smallint, 管理员 smallint)
LANGUAGE plpgsql VOLATILE SET search_path = public, pg_temp AS $$
BEGIN
  RETURN QUERY SELECT * FROM brx_session_account(登录名, 口令);
  IF FOUND THEN
    RETURN;
  END IF;
  RETURN QUERY SELECT * FROM brx_password_account(登录名, 口令);
END
$$;

-- True when the account exists and the password (or a session key of it) is
-- its password.
CREATE FUNCTION brx_check_password(用户号 text, 密码 text) RETURNS boolean
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  SELECT EXISTS (SELECT 1 FROM brx_proven_account($1, $2))
$$;

-- Raises an error unless the new password has at least 6 characters.
CREATE FUNCTION brx_require_new_password(新密码 text) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF coalesce(length(新密码), 0) < 6 THEN
    RAISE EXCEPTION 'a new password has at least 6 characters';
  END IF;
END
$$;

-- Changes an account's password. Results, as the password window reads them:
--   0  no such account
--   1  refused: the old password is wrong and no administrator proved rights
--   2  changed
-- Either administrator account at level 8 or more, proven by its own number
-- and password (or session key) in 操作人 and 操作人密码, may change any
-- account's password without knowing the old one (旧密码 is then not
-- compared), but the first administrator account's only when he is that
-- account: the second administrator would otherwise make himself the first.
-- The level is the one the server keeps. The old password is a typed one: a
-- session key does not stand for it. The account's session keys end with its
-- old password, but the one this call was made with. Nothing is locked or
-- written before the rights are proven: a caller without them, his
-- transaction left open, keeps nobody from the account.
CREATE FUNCTION brx_set_password(用户号 text, 旧密码 text, 新密码 text,
                                 操作人 text DEFAULT NULL, 操作人密码 text DEFAULT NULL)
RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  target 用户表.用户号%TYPE;
  admin_ok boolean := false;
BEGIN
  PERFORM brx_require_new_password(新密码);
  SELECT u.用户号 INTO target
  FROM 用户表 u WHERE lower(u.用户号) = lower(brx_set_password.用户号);
  IF NOT FOUND THEN
    RETURN 0;
  END IF;
  IF 操作人 IS NOT NULL THEN
    admin_ok := EXISTS (SELECT 1 FROM brx_proven_account(操作人, 操作人密码) a
                        WHERE a.管理员 > 0 AND a.信誉度 >= 8
                          AND (a.用户号 = target
                               OR NOT EXISTS (SELECT 1 FROM 管理员表 f WHERE f.序号 = 1 AND f.用户号 = target)));
  END IF;
  IF NOT admin_ok AND NOT EXISTS (SELECT 1 FROM brx_password_account(target, 旧密码)) THEN
    RETURN 1;
  END IF;
  UPDATE 用户表 SET 密码 = brx_hash_password(新密码) WHERE 用户表.用户号 = target;
  DELETE FROM brx_account_sessions s
  WHERE s.用户号 = target AND s.摘要 <> brx_key_digest(操作人密码);
  RETURN 2;
END
$$;

-- Raises an error unless 操作人 is the first administrator account at level 9,
-- proven by its password or session key 操作人密码.
CREATE FUNCTION brx_require_first_admin(操作人 text, 操作人密码 text) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path = public, pg_temp AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM brx_proven_account(操作人, 操作人密码) a WHERE a.管理员 = 1 AND a.信誉度 >= 9) THEN
    RAISE EXCEPTION 'only the first administrator account at level 9 may do this'
      USING ERRCODE = 'insufficient_privilege';
  END IF;
END
$$;

-- Sets an account's credit level (0 to 9). Levels are rights, so only the
-- first administrator account at level 9, proven by its number and password,
-- may set them. Results: 0 no such account, 2 set; an error when the rights
-- are not proven or the level is out of range.
CREATE FUNCTION brx_set_level(操作人 text, 操作人密码 text, 用户号 text, 信誉度 smallint)
RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  PERFORM brx_require_first_admin(操作人, 操作人密码);
  IF brx_set_level.信誉度 IS NULL OR brx_set_level.信誉度 NOT BETWEEN 0 AND 9 THEN
    RAISE EXCEPTION 'the credit level is 0 to 9';
  END IF;
  UPDATE 用户表 u SET 信誉度 = brx_set_level.信誉度 WHERE lower(u.用户号) = lower(brx_set_level.用户号);
  RETURN CASE WHEN FOUND THEN 2 ELSE 0 END;
END
$$;

-- The SQL console's write into 用户表 on the central bank: 值 (text, converted
-- to the column's type) into the column 列 (as typed: ASCII letters in any
-- case) of the accounts 用户号 (as stored). Every column but the user number
-- and the password may be written, by the first administrator account alone,
-- proven by its number and password or session key: at level 8 or more, as
-- the console asks, and at level 9 for 信誉度, whose levels are rights (0 to
-- 9), as brx_set_level asks. One statement: every account or none. The number
-- of accounts written.
CREATE FUNCTION brx_set_account_values(操作人 text, 操作人密码 text, 用户号 text[], 列 text, 值 text)
RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  target name;
  type_name text;
  written integer;
BEGIN
  SELECT a.attname, format_type(a.atttypid, a.atttypmod) INTO target, type_name
  FROM pg_attribute a
  WHERE a.attrelid = '用户表'::regclass AND a.attnum > 0 AND NOT a.attisdropped
    AND a.attname = lower(btrim(列)) AND a.attname NOT IN ('用户号', '密码');
  IF NOT EXISTS (SELECT 1 FROM brx_proven_account(操作人, 操作人密码) a
                 WHERE a.管理员 = 1 AND a.信誉度 >= CASE WHEN target = '信誉度' THEN 9 ELSE 8 END) THEN
    RAISE EXCEPTION 'only the first administrator account may write accounts'' values'
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  IF target IS NULL THEN
    RAISE EXCEPTION 'column "%" of 用户表 cannot be written here', 列;
  END IF;
  IF target = '信誉度' AND NOT coalesce(值 ~ '^\s*[0-9]\s*$', false) THEN
    RAISE EXCEPTION 'the credit level is 0 to 9';
  END IF;
  EXECUTE format('UPDATE 用户表 u SET %I = $1::%s WHERE u.用户号 = ANY ($2)', target, type_name)
  USING 值, 用户号;
  GET DIAGNOSTICS written = ROW_COUNT;
  RETURN written;
END
$$;

-- Copies the four pushed columns of an installation's configuration row into
-- the server's row (软件ID 'BrxTiKu100'); every installation pulls them, so
-- only the first administrator account at level 9, proven by its number and
-- password, may push. False, with nothing changed, when the row is missing or
-- a value is NULL; an error when the rights are not proven.
CREATE FUNCTION brx_push_version_row(操作人 text, 操作人密码 text, 新版说明 text, SQL数据库 text,
                                     SQL串地址 text, 备注 text)
RETURNS boolean
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  PERFORM brx_require_first_admin(操作人, 操作人密码);
  IF 新版说明 IS NULL OR SQL数据库 IS NULL OR SQL串地址 IS NULL OR 备注 IS NULL THEN
    RETURN false;
  END IF;
  UPDATE 版本表 v
  SET 新版说明 = brx_push_version_row.新版说明, SQL数据库 = brx_push_version_row.SQL数据库,
      SQL串地址 = brx_push_version_row.SQL串地址, 备注 = brx_push_version_row.备注
  WHERE v.软件ID = 'BrxTiKu100';
  RETURN FOUND;
END
$$;

-- Makes an account; for server administration only (server/create-account.sh),
-- never granted to the login role. Fails when the user number exists in any
-- letter case, or the password has fewer than 6 characters.
CREATE FUNCTION brx_create_account(用户号 text, 密码 text, 信誉度 smallint DEFAULT 1, 位关联 text DEFAULT '')
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  IF coalesce(length(brx_create_account.用户号), 0) NOT BETWEEN 3 AND 8 THEN
    RAISE EXCEPTION 'a user number has 3 to 8 characters';
  END IF;
  PERFORM brx_require_new_password(brx_create_account.密码);
  IF brx_create_account.信誉度 NOT BETWEEN 0 AND 9 THEN
    RAISE EXCEPTION 'the credit level is 0 to 9';
  END IF;
  INSERT INTO 用户表 (用户号, 密码, 信誉度, 位关联)
  VALUES (brx_create_account.用户号, brx_hash_password(brx_create_account.密码),
          brx_create_account.信誉度, coalesce(brx_create_account.位关联, ''));
END
$$;

-- Functions are executable by everybody unless told otherwise; roles.sql
-- grants what the login role may run.
REVOKE ALL ON FUNCTION brx_guard_make(text) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_guard_read(regclass) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_guard_value(text) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_guard_locked(text) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_guard_write(text, bigint, bigint, bigint) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_guard_attempt(text) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_guard_passed(text, bigint) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_guard_clear(text) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_guard_drop(text) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_account_made() FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_hash_password(text) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_password_matches(text, text) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_login_hash(text) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_account_standing(text) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_password_account(text, text) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_account_locked(text) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_new_session_key(text) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_session_account(text, text) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_proven_account(text, text) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_check_password(text, text) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_set_password(text, text, text, text, text) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_require_first_admin(text, text) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_set_level(text, text, text, smallint) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_set_account_values(text, text, text[], text, text) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_push_version_row(text, text, text, text, text, text) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_create_account(text, text, smallint, text) FROM PUBLIC;

-- The SQL console writes accounts' values through this function alone.
GRANT EXECUTE ON FUNCTION brx_set_account_values(text, text, text[], text, text) TO brx;
