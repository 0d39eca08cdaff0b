-- Rights of the login role brx on the central bank. Load after schema.sql and
-- functions.sql, connected to the bank's database. The role itself (and its
-- password) is created by server/setup.sh; no password is kept in a file.
--
-- Every installation holds brx's password, so brx is as good as public: it
-- owns nothing, may create nothing (no tables, no schemas, no temporary
-- tables), and may do no more than an anonymous client should. What needs a
-- user's rights (a level, coins and points, the server's counts, a password,
-- the configuration row) is written by SECURITY DEFINER functions that take
-- the user's (or administrator's) number and password and check them here, on
-- the server.
--
--   用户表   SELECT on every column but 密码; UPDATE only of the columns a user
--            edits on his own profile pages (ProfileColumns below). Levels
--            change through brx_set_level (first administrator account,
--            level 9); accounts are made and removed by server administration.
--   版本表   SELECT; the four pushed columns change through
--            brx_push_version_row (first administrator account, level 9).
--   列位置, 列阶段, 列类别, 列性质, 列难度   SELECT.
--   管理员表  nothing.
--   总题库, 试卷库, 考类表, 考生表, 考题库   read and written as the paper
--            and exam scripts leave them.

SET client_min_messages = warning;

DO $$
BEGIN
  EXECUTE format('REVOKE ALL ON DATABASE %I FROM PUBLIC', current_database());
  EXECUTE format('GRANT CONNECT ON DATABASE %I TO brx', current_database());
END
$$;

REVOKE CREATE ON SCHEMA public FROM PUBLIC;
GRANT USAGE ON SCHEMA public TO brx;

GRANT SELECT, INSERT, UPDATE, DELETE ON 总题库, 试卷库, 考类表, 考生表, 考题库 TO brx;

REVOKE ALL ON 版本表, 列位置, 列阶段, 列类别, 列性质, 列难度, 管理员表 FROM brx;
GRANT SELECT ON 版本表, 列位置, 列阶段, 列类别, 列性质, 列难度 TO brx;

-- 用户表: every column but 密码 to read; to write, the profile pages' columns:
-- the first page's personal data and the second page's default codes, mock-test
-- minutes and question counts. Never the user number, the password, the
-- levels and rights, money and points, the server's counts or the dates.
DO $$
DECLARE
  readable text;
  ProfileColumns constant text[] := ARRAY[
    '位关联', '姓名', '性别', '年份', '身份证', '行业', '职务', '邮件', 'qq号', '电话', '手机',
    '邮编', '地址', '开户行', '账号', '说明',
    '位置', '阶段', '类别', '性质', '难度', '考试分钟',
    '知识题数', '判断题数', '单选题数', '多选题数', '填空题数', '解答题数', '总题数'];
  writable text;
BEGIN
  SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum) INTO readable
  FROM pg_attribute
  WHERE attrelid = '用户表'::regclass AND attnum > 0 AND NOT attisdropped AND attname <> '密码';
  SELECT string_agg(quote_ident(c), ', ') INTO writable FROM unnest(ProfileColumns) c;
  EXECUTE 'REVOKE ALL ON 用户表 FROM brx';
  EXECUTE format('GRANT SELECT (%s) ON 用户表 TO brx', readable);
  EXECUTE format('GRANT UPDATE (%s) ON 用户表 TO brx', writable);
END
$$;

GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO brx;

GRANT EXECUTE ON FUNCTION
    brx_val(text),
    readvb6sqlversion(),
    brx_check_password(text, text),
    brx_set_password(text, text, text, text, text),
    brx_set_level(text, text, text, smallint),
    brx_push_version_row(text, text, text, text, text, text)
  TO brx;
