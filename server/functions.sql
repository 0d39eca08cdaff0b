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

-- Passwords ------------------------------------------------------------------
--
-- Account passwords are bcrypt hashes of cost PasswordCost (10). Every check
-- of a password spends exactly one comparison of that cost, whether the
-- account exists, the password is right or wrong, so the time a check takes
-- tells nothing. The helpers below are used by the SECURITY DEFINER
-- functions only; nobody else may run them.

-- A new hash of the password at the current cost.
CREATE FUNCTION brx_hash_password(口令 text) RETURNS text
LANGUAGE sql VOLATILE SET search_path = public, pg_temp AS $$
  SELECT crypt(口令, gen_salt('bf', 10))
$$;

-- The cost of a bcrypt hash; 0 for anything else.
CREATE FUNCTION brx_hash_cost(hash text) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce(substring(hash from '^\$2[abxy]?\$([0-9]{2})\$')::integer, 0)
$$;

-- A fixed hash of the current cost, of a random text nobody knows: what a
-- password given for an unknown account is compared with.
CREATE FUNCTION brx_unknown_hash() RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT '$2a$10$I5COyeoZSxK.Hq.saTnJdOWZAM0VRkZtnlw30/fjo5GHMSNJ/zknO'::text
$$;

-- The hash a password given for 登录名 is compared with: the account's own,
-- or brx_unknown_hash() when there is no such account.
CREATE FUNCTION brx_login_hash(登录名 text) RETURNS text
LANGUAGE sql STABLE SET search_path = public, pg_temp AS $$
  SELECT coalesce((SELECT u.密码 FROM 用户表 u WHERE lower(u.用户号) = lower(登录名)), brx_unknown_hash())
$$;

-- The account 登录名 (any ASCII letter case) when 口令 is its password
-- (exactly): its user number as stored, its credit level and its standing as
-- one of the two administrator accounts (1 the first, 2 the second, 0 none).
-- No row otherwise. A hash of a lower cost, left from before the cost was
-- raised, costs one more comparison at the current cost and is replaced
-- once its password is proven.
CREATE FUNCTION brx_proven_account(登录名 text, 口令 text)
RETURNS TABLE (用户号 varchar, 信誉度 smallint, 管理员 smallint)
LANGUAGE plpgsql VOLATILE SET search_path = public, pg_temp AS $$
#variable_conflict use_column
DECLARE
  hash text := brx_login_hash(登录名);
  matches boolean;
  target 用户表.用户号%TYPE;
BEGIN
  IF brx_hash_cost(hash) < 10 THEN
    PERFORM crypt(coalesce(口令, ''), brx_unknown_hash());
  END IF;
  matches := crypt(coalesce(口令, ''), hash) = hash;
  IF NOT matches OR coalesce(口令, '') = '' THEN
    RETURN;
  END IF;
  -- The unknown hash matches no account, whatever was typed.
  SELECT u.用户号 INTO target FROM 用户表 u WHERE lower(u.用户号) = lower(登录名) AND u.密码 = hash;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  IF brx_hash_cost(hash) < 10 THEN
    UPDATE 用户表 u SET 密码 = brx_hash_password(口令) WHERE u.用户号 = target;
  END IF;
  RETURN QUERY
  SELECT u.用户号, u.信誉度, coalesce((SELECT a.序号 FROM 管理员表 a WHERE a.用户号 = u.用户号), 0::smallint)
  FROM 用户表 u WHERE u.用户号 = target;
END
$$;

-- True when the account exists and the password is its password.
CREATE FUNCTION brx_check_password(用户号 text, 密码 text) RETURNS boolean
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  SELECT EXISTS (SELECT 1 FROM brx_proven_account($1, $2))
$$;

-- Changes an account's password. Results, as the password window reads them:
--   0  no such account
--   1  refused: the old password is wrong and no administrator proved rights
--   2  changed
-- Either administrator account at level 8 or more, proven by its own number
-- and password in 操作人 and 操作人密码, may change any account's password
-- without knowing the old one; 旧密码 is then not compared. The level is the
-- one the server keeps.
CREATE FUNCTION brx_set_password(用户号 text, 旧密码 text, 新密码 text,
                                 操作人 text DEFAULT NULL, 操作人密码 text DEFAULT NULL)
RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  target 用户表.用户号%TYPE;
  admin_ok boolean := false;
BEGIN
  IF coalesce(新密码, '') = '' THEN
    RAISE EXCEPTION 'the new password is empty';
  END IF;
  SELECT u.用户号 INTO target
  FROM 用户表 u WHERE lower(u.用户号) = lower(brx_set_password.用户号)
  FOR UPDATE;
  IF NOT FOUND THEN
    RETURN 0;
  END IF;
  IF 操作人 IS NOT NULL THEN
    admin_ok := EXISTS (SELECT 1 FROM brx_proven_account(操作人, 操作人密码) a
                        WHERE a.管理员 > 0 AND a.信誉度 >= 8);
  END IF;
  IF NOT admin_ok AND NOT EXISTS (SELECT 1 FROM brx_proven_account(target, 旧密码)) THEN
    RETURN 1;
  END IF;
  UPDATE 用户表 SET 密码 = brx_hash_password(新密码) WHERE 用户表.用户号 = target;
  RETURN 2;
END
$$;

-- Raises an error unless 操作人 is the first administrator account at level 9,
-- proven by its password 操作人密码.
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
-- may set them (from the SQL console, which runs as the login role). Results:
-- 0 no such account, 2 set; an error when the rights are not proven or the
-- level is out of range.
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
-- letter case.
CREATE FUNCTION brx_create_account(用户号 text, 密码 text, 信誉度 smallint DEFAULT 1, 位关联 text DEFAULT '')
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  IF coalesce(length(brx_create_account.用户号), 0) NOT BETWEEN 3 AND 8 THEN
    RAISE EXCEPTION 'a user number has 3 to 8 characters';
  END IF;
  IF coalesce(brx_create_account.密码, '') = '' THEN
    RAISE EXCEPTION 'the password is empty';
  END IF;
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
REVOKE ALL ON FUNCTION brx_hash_password(text) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_login_hash(text) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_proven_account(text, text) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_check_password(text, text) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_set_password(text, text, text, text, text) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_require_first_admin(text, text) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_set_level(text, text, text, smallint) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_push_version_row(text, text, text, text, text, text) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_create_account(text, text, smallint, text) FROM PUBLIC;
