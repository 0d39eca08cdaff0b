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

-- True when the account exists and the password is its password. The user
-- number is matched without regard to ASCII letter case, as typed numbers
-- are; the password exactly.
CREATE FUNCTION brx_check_password(用户号 text, 密码 text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  SELECT coalesce((SELECT u.密码 = crypt($2, u.密码)
                   FROM 用户表 u
                   WHERE lower(u.用户号) = lower($1)), false)
$$;

-- Changes an account's password. Results, as the password window reads them:
--   0  no such account
--   1  refused: the old password is wrong and no administrator proved rights
--   2  changed
-- An administrator (an account of level 8 or more, proven by its own number
-- and password in 操作人 and 操作人密码) may change any account's password
-- without knowing the old one; 旧密码 is then not compared.
CREATE FUNCTION brx_set_password(用户号 text, 旧密码 text, 新密码 text,
                                 操作人 text DEFAULT NULL, 操作人密码 text DEFAULT NULL)
RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  target 用户表.用户号%TYPE;
  stored text;
  admin_ok boolean := false;
BEGIN
  IF coalesce(新密码, '') = '' THEN
    RAISE EXCEPTION 'the new password is empty';
  END IF;
  SELECT u.用户号, u.密码 INTO target, stored
  FROM 用户表 u WHERE lower(u.用户号) = lower(brx_set_password.用户号)
  FOR UPDATE;
  IF NOT FOUND THEN
    RETURN 0;
  END IF;
  IF 操作人 IS NOT NULL THEN
    SELECT true INTO admin_ok
    FROM 用户表 a
    WHERE lower(a.用户号) = lower(操作人)
      AND a.密码 = crypt(操作人密码, a.密码)
      AND a.信誉度 >= 8;
    admin_ok := coalesce(admin_ok, false);
  END IF;
  IF NOT admin_ok AND (旧密码 IS NULL OR stored <> crypt(旧密码, stored)) THEN
    RETURN 1;
  END IF;
  UPDATE 用户表 SET 密码 = crypt(新密码, gen_salt('bf')) WHERE 用户表.用户号 = target;
  RETURN 2;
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
  VALUES (brx_create_account.用户号, crypt(brx_create_account.密码, gen_salt('bf')),
          brx_create_account.信誉度, coalesce(brx_create_account.位关联, ''));
END
$$;

-- Functions are executable by everybody unless told otherwise; roles.sql
-- grants what the login role may run.
REVOKE ALL ON FUNCTION brx_check_password(text, text) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_set_password(text, text, text, text, text) FROM PUBLIC;
REVOKE ALL ON FUNCTION brx_create_account(text, text, smallint, text) FROM PUBLIC;
