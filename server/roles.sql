-- Rights of the login role brx on the central bank. Load after schema.sql and
-- functions.sql, connected to the bank's database. The role itself (and its
-- password) is created by server/setup.sh; no password is kept in a file.
--
-- brx may read and write the data the program works on and run the server
-- functions; it owns nothing and may create nothing (no tables, no schemas,
-- no temporary tables). Account passwords stay out of its reach: it can
-- neither read nor write 用户表.密码, and checks and changes passwords only
-- through brx_check_password and brx_set_password. Accounts are made and
-- removed by server administration, so brx has no INSERT or DELETE on 用户表.

SET client_min_messages = warning;

DO $$
BEGIN
  EXECUTE format('REVOKE ALL ON DATABASE %I FROM PUBLIC', current_database());
  EXECUTE format('GRANT CONNECT ON DATABASE %I TO brx', current_database());
END
$$;

REVOKE CREATE ON SCHEMA public FROM PUBLIC;
GRANT USAGE ON SCHEMA public TO brx;

GRANT SELECT, INSERT, UPDATE, DELETE ON
    总题库, 试卷库, 版本表, 考类表, 考生表, 考题库,
    列位置, 列阶段, 列类别, 列性质, 列难度
  TO brx;

-- Every column of 用户表 except 密码.
DO $$
DECLARE
  cols text;
BEGIN
  SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum) INTO cols
  FROM pg_attribute
  WHERE attrelid = '用户表'::regclass AND attnum > 0 AND NOT attisdropped AND attname <> '密码';
  EXECUTE 'REVOKE ALL ON 用户表 FROM brx';
  EXECUTE format('GRANT SELECT (%s), UPDATE (%s) ON 用户表 TO brx', cols, cols);
END
$$;

GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO brx;

GRANT EXECUTE ON FUNCTION
    brx_val(text),
    readvb6sqlversion(),
    brx_check_password(text, text),
    brx_set_password(text, text, text, text, text)
  TO brx;
