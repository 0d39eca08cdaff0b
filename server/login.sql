-- Remote login of an account. Load after schema.sql and functions.sql, with
-- the login role brx in place; needs pgcrypto (crypt).
--
-- The login role cannot read 用户表.密码, nor write the points and the login
-- date, so the login is checked and counted here. Once the password is
-- proven, the account's row is locked until the login is counted, so
-- concurrent logins of one account from several installations each add their
-- point; a wrong password locks nothing. The login is stamped with the
-- server's own clock. Failed logins count towards the account's refusal
-- (functions.sql) like every other failed password check.

SET client_min_messages = warning;

-- One row when the user number (any ASCII letter case) and the password
-- (exactly) are an account's: the account's columns after the login was
-- counted, without the password, plus 前次登录日期, the 登录日期 the row held
-- before this login, and 会话键, a new session key that proves the account
-- to the other functions instead of the password for the rest of the
-- client's session. When the account's password checks are refused for now
-- (too many failed checks, functions.sql), one row with 已锁定 true and
-- nothing else. No row, and nothing written, otherwise. A right, a wrong and
-- an unknown login cost the same (brx_password_account); a session key is no
-- password here.
-- The parameters are named unlike any column of 用户表 (which has a 账号).
-- Points: above 999999999 they restart at 1; then one more per login (an
-- empty 积分数 stays empty).
CREATE OR REPLACE FUNCTION brx_remote_login(登录名 text, 登录口令 text)
RETURNS TABLE (用户号 varchar, 信誉度 smallint, 位关联 varchar, 位置 varchar, 阶段 varchar, 类别 varchar,
               性质 varchar, 难度 varchar, 排序 integer, 考题数 integer, 考试分钟 integer, 已用分钟 integer,
               背景色 smallint, 试卷号 varchar, 总题号 text, 考题号 text, 虚拟金 double precision,
               积分数 double precision, 加入日期 timestamp(0), 登录日期 timestamp(0),
               前次登录日期 timestamp(0), 会话键 text, 已锁定 boolean)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
#variable_conflict use_column
DECLARE
  target 用户表.用户号%TYPE;
  previous timestamp(0);
  key text;
BEGIN
  SELECT a.用户号 INTO target FROM brx_password_account(登录名, 登录口令) a;
  IF NOT FOUND THEN
    IF brx_account_locked(登录名) THEN
      已锁定 := true;
      RETURN NEXT;
    END IF;
    RETURN;
  END IF;
  SELECT u.登录日期 INTO previous FROM 用户表 u WHERE u.用户号 = target FOR UPDATE;
  key := brx_new_session_key(target);

  RETURN QUERY
  UPDATE 用户表 u
  SET 积分数 = CASE WHEN u.积分数 > 999999999 THEN 1 ELSE u.积分数 END + 1,
      登录日期 = localtimestamp(0)
  WHERE u.用户号 = target
  RETURNING u.用户号, u.信誉度, u.位关联, u.位置, u.阶段, u.类别, u.性质, u.难度, u.排序, u.考题数,
            u.考试分钟, u.已用分钟, u.背景色, u.试卷号, u.总题号, u.考题号, u.虚拟金, u.积分数,
            u.加入日期, u.登录日期, previous, key, false;
END
$$;

REVOKE ALL ON FUNCTION brx_remote_login(text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION brx_remote_login(text, text) TO brx;
