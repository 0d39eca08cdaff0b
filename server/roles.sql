-- Rights of the login role brx on the central bank. Load after schema.sql and
-- functions.sql, connected to the bank's database. The role itself is created
-- by server/setup.sh; it logs in with a client certificate and has no
-- password. owner.sql, loaded last, hands every object to brx_owner and
-- takes from brx every write and every sequence, whatever the files between
-- granted.
--
-- Every installation holds brx's certificate, so brx is as good as public: it
-- owns nothing, may create nothing (no tables, no schemas, no temporary
-- tables), writes no table and may do no more than an anonymous client should.
-- What needs a user's rights (a level, coins and points, the server's counts,
-- a password, the configuration row, the user's own profile) is read or
-- written by SECURITY DEFINER functions that take the user's (or
-- administrator's) number and password and check them here, on the server.
--
--   用户表   SELECT on every column but 密码 and the personal columns
--            (PersonalColumns below), which only the owner reads through
--            brx_profile (profile.sql). No write: the profile pages save
--            through brx_profile_save; levels change through brx_set_level
--            (first administrator account, level 9); accounts are made and
--            removed by server administration.
--   版本表   SELECT; the four pushed columns change through
--            brx_push_version_row (first administrator account, level 9).
--   试卷库, 列位置, 列阶段, 列类别, 列性质, 列难度   SELECT.
--   管理员表  nothing.
--   总题库, 考类表, 考生表, 考题库   read as the paper and exam scripts
--            grant them. Papers, questions and exams are written through
--            their functions only.

SET client_min_messages = warning;

DO $$
BEGIN
  EXECUTE format('REVOKE ALL ON DATABASE %I FROM PUBLIC', current_database());
  EXECUTE format('GRANT CONNECT ON DATABASE %I TO brx', current_database());
END
$$;

REVOKE CREATE ON SCHEMA public FROM PUBLIC;
GRANT USAGE ON SCHEMA public TO brx;

REVOKE ALL ON 版本表, 试卷库, 列位置, 列阶段, 列类别, 列性质, 列难度, 管理员表 FROM brx;
GRANT SELECT ON 版本表, 试卷库, 列位置, 列阶段, 列类别, 列性质, 列难度 TO brx;

-- 用户表: every column but 密码 and the personal ones to read; nothing to write.
DO $$
DECLARE
  PersonalColumns constant text[] := ARRAY[
    '姓名', '身份证', '邮件', 'qq号', '电话', '手机', '邮编', '地址', '开户行', '账号'];
  readable text;
BEGIN
  SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum) INTO readable
  FROM pg_attribute
  WHERE attrelid = '用户表'::regclass AND attnum > 0 AND NOT attisdropped
    AND attname <> '密码' AND attname <> ALL (PersonalColumns);
  EXECUTE 'REVOKE ALL ON 用户表 FROM brx';
  EXECUTE format('GRANT SELECT (%s) ON 用户表 TO brx', readable);
END
$$;

GRANT EXECUTE ON FUNCTION
    brx_val(text),
    readvb6sqlversion(),
    brx_check_password(text, text),
    brx_set_password(text, text, text, text, text),
    brx_set_level(text, text, text, smallint),
    brx_push_version_row(text, text, text, text, text, text)
  TO brx;
