-- Online exams on the central bank BrxTiKu100 (PostgreSQL 15): the exam
-- functions, the table of the examinees' exam sessions, and the login role's
-- rights on 考类表, 考生表 and 考题库. Load after schema.sql, functions.sql
-- (brx_val, brx_proven_account, brx_key_digest, the brx_guard counters) and
-- roles.sql; needs pgcrypto (gen_random_bytes).
--
-- Every installation can recover the login role brx, so it writes none of the
-- exam tables itself:
--   * administrators (either account of 管理员表 at credit level 8 or more,
--     proven by its number and password) keep categories and examinees and
--     build, delete, mark and rank question sets through the functions that
--     take 操作人 and 操作人密码;
--   * an examinee proves his category, number and password once, through a
--     counted check (brx_exam_check_password), and gets a session key; his
--     exam's calls (his row, his set and pictures, answers, minutes, the
--     hand-in, his own marking) take that key.
-- brx reads 考类表 and, of 考生表, only the columns the exam login lists
-- before a password (考类, 考试人, 有效日); 考题库 not at all. While an exam
-- is open the examinee's reads carry no right answer (答案), no explanation
-- (解答), no explanation picture and no score of his answers, and he cannot
-- have his set marked: his answers are scored here, and nothing tells him
-- whether one was right before he has handed in. The server keeps his time:
-- minutes only grow, up to 考试分钟, and stop at the hand-in; answers are
-- taken only while his row is valid (有效日) and his minutes last, both by
-- the server's clock; the hand-in's percentage is computed here.
--
-- A category's condition 条件串 is SQL that an administrator types. It never
-- runs in here: the client runs "SELECT 发表号 FROM 总题库 <条件串> LIMIT n" as
-- brx (one statement, the role's rights, a 15-second time-out) and hands the
-- identifiers it selected to the building functions.
--
-- Every function is SECURITY DEFINER with a pinned search_path; the helpers
-- that check nobody are not granted to brx.

SET client_min_messages = warning;

-- ---- Who is asking ----------------------------------------------------------

-- Raises an error unless 操作人 is either administrator account (管理员表) at
-- credit level 8 or more, proven by its password.
CREATE FUNCTION brx_exam_require_admin(操作人 text, 操作人密码 text) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM brx_proven_account(操作人, 操作人密码) a WHERE a.管理员 > 0 AND a.信誉度 >= 8) THEN
    RAISE EXCEPTION '用户身份不允许执行此远程操作！' USING ERRCODE = 'insufficient_privilege';
  END IF;
END
$$;

-- ---- Examinee password checks ---------------------------------------------
--
-- Examinee passwords are numbers from 0 to 1,000,000, so they are guessed in
-- seconds unless failures are counted. They are counted as the accounts' are
-- (functions.sql, brx_guard_attempt): after 5 failed checks of one examinee
-- within 10 minutes his checks are refused for 10 minutes, the right password
-- too, whatever the callers roll back, and a check takes no row lock, so a
-- check left open in a transaction blocks nobody. An exam already under way
-- goes on with its session key, which no check touches.

-- Open exams: the digest of the session key, the examinee, when the exam's
-- clock started in the session (at its first read of the set, its first
-- answer, minute or hand-in; no value before) and the minutes he had used by
-- then, and when the key expires.
CREATE TABLE brx_examinee_sessions (
    键摘要     bytea            PRIMARY KEY,
    考类       text             NOT NULL,
    考试人     text             NOT NULL,
    开始       timestamptz,
    基准分钟   integer,
    到期       timestamptz      NOT NULL
);
CREATE INDEX brx_examinee_sessions_考生 ON brx_examinee_sessions (考类, 考试人);

-- The start of the server's day: an examinee's row is valid while its 有效日
-- is at or after it.
CREATE FUNCTION brx_exam_today() RETURNS timestamp
LANGUAGE sql STABLE AS $$
  SELECT date_trunc('day', localtimestamp)
$$;

-- The name an examinee's failed checks are counted under. Category and
-- number may hold any character; the category's length keeps every pair
-- apart.
CREATE FUNCTION brx_exam_guard(a_考类 text, a_考试人 text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT 'examinee:' || length($1) || ':' || $1 || ':' || $2
$$;

-- Every examinee has his counter from the moment his row is made, however it
-- is made; a category or number changed takes the count of the new name, and
-- the counter of a name no row holds any more goes.
CREATE FUNCTION brx_exam_examinee_counted() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  IF TG_OP <> 'DELETE' THEN
    PERFORM brx_guard_make(brx_exam_guard(NEW.考类, NEW.考试人));
  END IF;
  IF TG_OP <> 'INSERT'
     AND NOT EXISTS (SELECT 1 FROM 考生表 s WHERE s.考类 = OLD.考类 AND s.考试人 = OLD.考试人) THEN
    PERFORM brx_guard_drop(brx_exam_guard(OLD.考类, OLD.考试人));
  END IF;
  RETURN NULL;
END
$$;
CREATE TRIGGER 考生表_计数 AFTER INSERT OR DELETE OR UPDATE OF 考类, 考试人 ON 考生表
  FOR EACH ROW EXECUTE FUNCTION brx_exam_examinee_counted();
DO $$
BEGIN
  PERFORM brx_guard_make(brx_exam_guard(s.考类, s.考试人)) FROM 考生表 s;
END
$$;

-- A new exam session of the examinee: the key's text, given to the client
-- once. Expired sessions go (those another login is deleting are left to it:
-- nobody waits for another's transaction).
CREATE FUNCTION brx_exam_new_session(a_考类 text, a_考试人 text) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  SessionLife constant interval := interval '1 day';
  new_key constant text := encode(gen_random_bytes(32), 'hex');
BEGIN
  DELETE FROM brx_examinee_sessions s
  WHERE s.键摘要 IN (SELECT k.键摘要 FROM brx_examinee_sessions k WHERE k.到期 < clock_timestamp()
                     FOR UPDATE SKIP LOCKED);
  INSERT INTO brx_examinee_sessions (键摘要, 考类, 考试人, 到期)
  VALUES (brx_key_digest(new_key), a_考类, a_考试人, clock_timestamp() + SessionLife);
  RETURN new_key;
END
$$;

-- A check of the examinee's password: 结果 1 right, with the key of a new
-- exam session in 会话; 0 wrong, or no examinee of that category and number
-- valid today; 2 refused, his checks being locked. An empty password admits
-- nobody. The check counts whatever becomes of the caller's transaction; one
-- rolled back loses the session it opened.
CREATE FUNCTION brx_exam_check_password(a_考类 text, a_考试人 text, a_密码 text)
RETURNS TABLE (结果 smallint, 会话 text)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
#variable_conflict use_column
DECLARE
  guard constant text := brx_exam_guard(a_考类, a_考试人);
  stored text;
  ticket bigint;
BEGIN
  SELECT s.密码 INTO stored FROM 考生表 s
  WHERE s.考类 = a_考类 AND s.考试人 = a_考试人 AND s.有效日 >= brx_exam_today();
  IF NOT FOUND THEN
    RETURN QUERY SELECT 0::smallint, NULL::text;
    RETURN;
  END IF;
  ticket := brx_guard_attempt(guard);
  IF ticket IS NULL THEN
    RETURN QUERY SELECT 2::smallint, NULL::text;
  ELSIF stored = '' OR stored IS DISTINCT FROM a_密码 THEN
    RETURN QUERY SELECT 0::smallint, NULL::text;
  ELSE
    PERFORM brx_guard_passed(guard, ticket);
    RETURN QUERY SELECT 1::smallint, brx_exam_new_session(a_考类, a_考试人);
  END IF;
END
$$;

-- ---- The examinee's session -------------------------------------------------

-- The examinee whose session key this is, with the state of his exam: 考毕否,
-- whether his row is valid today (有效) and whether his time lasts (在时),
-- by the server's clock. A call that works on the exam (a_开考) starts the
-- session's clock, once: the personal data of the login take no exam time.
-- His time lasts until the minutes he had left at that start have passed,
-- and GraceMinutes more (the window counts its first minute a little after
-- the start, and the last minute's answers and hand-in follow it). The
-- minutes the server's clock has measured since go into 已用分钟 while the
-- exam is open: minutes only grow, up to 考试分钟. No row for an unknown or
-- expired key, or a deleted examinee.
CREATE FUNCTION brx_exam_session(a_会话 text, a_开考 boolean)
RETURNS TABLE (考类 text, 考试人 text, 考毕否 smallint, 有效 boolean, 在时 boolean)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
#variable_conflict use_column
DECLARE
  GraceMinutes constant integer := 2;
  s brx_examinee_sessions%ROWTYPE;
  measured integer;
BEGIN
  SELECT * INTO s FROM brx_examinee_sessions k
  WHERE k.键摘要 = brx_key_digest(a_会话) AND k.到期 > clock_timestamp();
  IF NOT FOUND THEN
    RETURN;
  END IF;
  IF a_开考 AND s.开始 IS NULL THEN
    UPDATE brx_examinee_sessions k SET 开始 = clock_timestamp(), 基准分钟 = x.已用分钟
    FROM 考生表 x
    WHERE k.键摘要 = s.键摘要 AND k.开始 IS NULL AND x.考类 = s.考类 AND x.考试人 = s.考试人;
    SELECT * INTO s FROM brx_examinee_sessions k WHERE k.键摘要 = s.键摘要;
  END IF;
  IF s.开始 IS NOT NULL THEN
    measured := s.基准分钟 + floor(extract(epoch FROM clock_timestamp() - s.开始) / 60)::integer;
    UPDATE 考生表 x SET 已用分钟 = least(measured, x.考试分钟)
    WHERE x.考类 = s.考类 AND x.考试人 = s.考试人 AND x.考毕否 = 0 AND x.已用分钟 < least(measured, x.考试分钟);
  END IF;
  RETURN QUERY
  SELECT x.考类, x.考试人, x.考毕否, x.有效日 >= brx_exam_today(),
         s.开始 IS NULL
         OR clock_timestamp() < s.开始 + make_interval(mins => greatest(x.考试分钟 - s.基准分钟, 0) + GraceMinutes)
  FROM 考生表 x WHERE x.考类 = s.考类 AND x.考试人 = s.考试人;
END
$$;

-- The examinee's row, columns 考类 to 总对数 without the password.
CREATE FUNCTION brx_exam_login(a_会话 text)
RETURNS TABLE (考类 text, 考试人 text, 姓名 varchar, 部门 varchar, 电话 varchar,
               设置日 timestamp(0), 考试日 timestamp(0), 有效日 timestamp(0), 考毕否 smallint,
               百分分 real, 总题分 real, 登录次数 integer, 考试分钟 integer, 已用分钟 integer,
               考类排名 integer, 知识题数 integer, 知识对数 integer, 判断题数 integer, 判断对数 integer,
               单选题数 integer, 单选对数 integer, 多选题数 integer, 多选对数 integer, 填空题数 integer,
               填空对数 integer, 解答题数 integer, 解答对数 integer, 总题数 integer, 总对数 integer)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  e record;
BEGIN
  SELECT * INTO e FROM brx_exam_session(a_会话, false);
  IF NOT FOUND THEN
    RETURN;
  END IF;
  RETURN QUERY
  SELECT s.考类, s.考试人, s.姓名, s.部门, s.电话, s.设置日, s.考试日, s.有效日, s.考毕否,
         s.百分分, s.总题分, s.登录次数, s.考试分钟, s.已用分钟, s.考类排名, s.知识题数, s.知识对数,
         s.判断题数, s.判断对数, s.单选题数, s.单选对数, s.多选题数, s.多选对数, s.填空题数, s.填空对数,
         s.解答题数, s.解答对数, s.总题数, s.总对数
  FROM 考生表 s
  WHERE s.考类 = e.考类 AND s.考试人 = e.考试人;
END
$$;

-- The exam login: personal data, one more login, and the first login's
-- date. The number of rows changed.
CREATE FUNCTION brx_exam_enter(a_会话 text, a_姓名 text, a_部门 text, a_电话 text, a_考试日 timestamp)
RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  e record;
  changed integer;
BEGIN
  SELECT * INTO e FROM brx_exam_session(a_会话, false);
  IF NOT FOUND THEN
    RETURN 0;
  END IF;
  UPDATE 考生表 s
  SET 姓名 = a_姓名, 部门 = a_部门, 电话 = a_电话, 登录次数 = s.登录次数 + 1,
      考试日 = CASE WHEN s.登录次数 < 1 THEN a_考试日 ELSE s.考试日 END
  WHERE s.考类 = e.考类 AND s.考试人 = e.考试人;
  GET DIAGNOSTICS changed = ROW_COUNT;
  RETURN changed;
END
$$;

-- The minutes used so far, while the exam is open: 已用分钟 grows to the
-- given minutes, never beyond 考试分钟 and never down. The number of rows
-- changed: 0 when refused (no session, or handed in).
CREATE FUNCTION brx_exam_minutes(a_会话 text, a_已用分钟 integer)
RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  e record;
  changed integer;
BEGIN
  SELECT * INTO e FROM brx_exam_session(a_会话, true);
  IF NOT FOUND THEN
    RETURN 0;
  END IF;
  UPDATE 考生表 s SET 已用分钟 = greatest(s.已用分钟, least(a_已用分钟, s.考试分钟))
  WHERE s.考类 = e.考类 AND s.考试人 = e.考试人 AND s.考毕否 = 0;
  GET DIAGNOSTICS changed = ROW_COUNT;
  RETURN changed;
END
$$;

-- A percentage: earned over total points in single precision, times 100,
-- then two decimals of its value taken to 15 digits, halves away from zero
-- (numeric rounds so); 0 when the total is 0.
CREATE FUNCTION brx_exam_percentage(a_得分 real, a_总分 real) RETURNS real
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN $2 = 0 THEN 0::real
              ELSE round((($1 / $2) * 100::real)::double precision::numeric, 2)::real END
$$;

-- The hand-in, while the exam is open: 考毕否 1, the minutes used (grown to
-- the given minutes, never beyond 考试分钟) and the percentage of the set as
-- it stands, judged here: every question's points count, and an answer that
-- sorts after a blank and equals the question's 答案 exactly earns them.
-- Returns 1 when handed in now, 2 when it had been handed in already
-- (nothing changes), 0 for no session.
CREATE FUNCTION brx_exam_finish(a_会话 text, a_已用分钟 integer)
RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  e record;
  done smallint;
  points real;
  earned real;
BEGIN
  SELECT * INTO e FROM brx_exam_session(a_会话, true);
  IF NOT FOUND THEN
    RETURN 0;
  END IF;
  -- The row stays locked to the end: no answer slips in after the judgement.
  SELECT s.考毕否 INTO done FROM 考生表 s WHERE s.考类 = e.考类 AND s.考试人 = e.考试人 FOR UPDATE;
  IF done <> 0 THEN
    RETURN 2;
  END IF;
  SELECT coalesce(sum(q.得分数), 0)::real,
         coalesce(sum(q.得分数) FILTER (WHERE k.考试回答 > ' ' AND k.考试回答 = q.答案), 0)::real
  INTO points, earned
  FROM 考题库 k LEFT JOIN 总题库 q ON q.发表号 = k.发表号
  WHERE k.考类 = e.考类 AND k.考试人 = e.考试人;
  UPDATE 考生表 s
  SET 考毕否 = 1, 百分分 = brx_exam_percentage(earned, points),
      已用分钟 = greatest(s.已用分钟, least(a_已用分钟, s.考试分钟))
  WHERE s.考类 = e.考类 AND s.考试人 = e.考试人;
  RETURN 1;
END
$$;

-- The examinee's question set as the exam window reads it: his 考题库 rows
-- left-joined with 总题库, the first a_题数 (0 to 120) by 顺序号. 版本 is the
-- row's version for brx_exam_answer. 答案, 解答 and 考试得分 have no value
-- until he has handed in. No row for an unknown session.
CREATE FUNCTION brx_exam_questions(a_会话 text, a_题数 integer)
RETURNS TABLE (主键 integer, 考类 text, 顺序号 integer, 发表号 varchar, 考试人 text, 考试回答 varchar,
               考试得分 real, 考试时间 timestamp(0), 标记人 text, 附加 text, 用户号 varchar, 表情号 text,
               信誉度 integer, 位置 varchar, 阶段 varchar, 类别 varchar, 性质 varchar, 难度 varchar,
               试卷号 varchar, 问题 text, 答题秒数 integer, 选A text, 选B text, 选C text, 选D text,
               选E text, 图片 varchar, 答案 varchar, 解答 text, 图片2 varchar, 虚拟金 integer,
               答对数 integer, 答题数 integer, 得分数 real, 版本 text)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  e record;
  done boolean;
BEGIN
  SELECT * INTO e FROM brx_exam_session(a_会话, true);
  IF NOT FOUND THEN
    RETURN;
  END IF;
  done := e.考毕否 <> 0;
  RETURN QUERY
  SELECT k.主键, k.考类, k.顺序号, q.发表号, k.考试人, k.考试回答, CASE WHEN done THEN k.考试得分 END,
         k.考试时间, k.标记人,
         k.附加, q.用户号, q.表情号, q.信誉度, q.位置, q.阶段, q.类别, q.性质, q.难度, q.试卷号, q.问题,
         q.答题秒数, q.选A, q.选B, q.选C, q.选D, q.选E, q.图片,
         CASE WHEN done THEN q.答案 END, CASE WHEN done THEN q.解答 END, q.图片2, q.虚拟金,
         q.答对数, q.答题数, q.得分数, k.xmin::text
  FROM 考题库 k LEFT JOIN 总题库 q ON q.发表号 = k.发表号
  WHERE k.考类 = e.考类 AND k.考试人 = e.考试人
  ORDER BY k.顺序号, k.主键
  LIMIT greatest(0, least(120, a_题数));
END
$$;

-- A picture of a question in the examinee's set: 图片2 and 位图2 (the
-- explanation picture, once he has handed in) for a_哪个 = 2, 图片 and 位图
-- otherwise. No row when the question is not in his set, not in 总题库, or the
-- session is unknown.
CREATE FUNCTION brx_exam_picture(a_会话 text, a_发表号 text, a_哪个 integer)
RETURNS TABLE (发表号 varchar, 图片 varchar, 位图 bytea)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  e record;
BEGIN
  SELECT * INTO e FROM brx_exam_session(a_会话, true);
  IF NOT FOUND OR (a_哪个 = 2 AND e.考毕否 = 0) THEN
    RETURN;
  END IF;
  RETURN QUERY
  SELECT q.发表号,
         CASE WHEN a_哪个 = 2 THEN q.图片2 ELSE q.图片 END,
         CASE WHEN a_哪个 = 2 THEN q.位图2 ELSE q.位图 END
  FROM 总题库 q
  WHERE q.发表号 = a_发表号
    AND EXISTS (SELECT 1 FROM 考题库 k WHERE k.考类 = e.考类 AND k.考试人 = e.考试人 AND k.发表号 = a_发表号)
  LIMIT 1;
END
$$;

-- An answer to one question of the examinee's set, scored here against the
-- question's 答案 (no value reads as empty): 得分数 when equal, else 0. Taken
-- while the exam is open, his row valid today and his time lasting, by the
-- server's clock, and the row still at the version read (brx_exam_questions'
-- 版本). One row: 状态 1 stored, with the row's new version (the score stays
-- here until he has handed in); 0 refused, the row changed since it was read
-- or not his; 2 refused, the exam is over (handed in, time up, no longer
-- valid, or the session unknown).
CREATE FUNCTION brx_exam_answer(a_会话 text, a_主键 integer, a_版本 text, a_考试回答 text, a_考试时间 timestamp)
RETURNS TABLE (状态 smallint, 版本 text)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
#variable_conflict use_column
DECLARE
  e record;
  done smallint;
  new_version text;
BEGIN
  SELECT * INTO e FROM brx_exam_session(a_会话, true);
  IF FOUND THEN
    -- Locked against a hand-in that comes meanwhile.
    SELECT s.考毕否 INTO done FROM 考生表 s WHERE s.考类 = e.考类 AND s.考试人 = e.考试人 FOR SHARE;
  END IF;
  IF NOT FOUND OR done <> 0 OR NOT e.有效 OR NOT e.在时 THEN
    RETURN QUERY SELECT 2::smallint, NULL::text;
    RETURN;
  END IF;
  UPDATE 考题库 k
  SET 考试回答 = a_考试回答,
      标记人 = '',
      考试得分 = coalesce((SELECT CASE WHEN coalesce(q.答案, '') = a_考试回答 THEN q.得分数 ELSE 0 END
                           FROM 总题库 q WHERE q.发表号 = k.发表号), 0),
      考试时间 = a_考试时间
  WHERE k.主键 = a_主键 AND k.考类 = e.考类 AND k.考试人 = e.考试人 AND k.xmin::text = a_版本
  RETURNING k.xmin::text INTO new_version;
  RETURN QUERY SELECT CASE WHEN new_version IS NULL THEN 0 ELSE 1 END::smallint, new_version;
END
$$;

-- The right answers of an examinee's set, by 考题库.主键, for an
-- administrator who sits or watches an exam (the exam window's hidden frame).
CREATE FUNCTION brx_exam_right_answers(操作人 text, 操作人密码 text, a_考类 text, a_考试人 text)
RETURNS TABLE (主键 integer, 答案 varchar)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
#variable_conflict use_column
BEGIN
  PERFORM brx_exam_require_admin(操作人, 操作人密码);
  RETURN QUERY
  SELECT k.主键, q.答案 FROM 考题库 k LEFT JOIN 总题库 q ON q.发表号 = k.发表号
  WHERE k.考类 = a_考类 AND k.考试人 = a_考试人;
END
$$;

-- ---- Question sets -------------------------------------------------------------

-- Ends the examinee's sessions and forgets his failed password checks: his
-- set or password is replaced.
CREATE FUNCTION brx_exam_void_sessions(a_考类 text, a_考试人 text) RETURNS void
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  DELETE FROM brx_examinee_sessions s WHERE s.考类 = $1 AND s.考试人 = $2;
  SELECT brx_guard_clear(brx_exam_guard($1, $2));
$$;
-- A question's kind is the leading number of 性质 rounded halves to the even
-- neighbour (round on double precision rounds so): 知识 0, 判断 1, 单选 2..7,
-- 多选 8..13, 填空 14, 解答 15; any other kind counts in no group. The build
-- and the marking below write these ranges into their counting queries: a
-- function of the kind is not inlined there and, called for every row, made
-- both several times slower.

-- Inserts the questions named in a_题 (at most 120, in that order) into the
-- examinee's set, unnumbered. The number of rows inserted.
CREATE FUNCTION brx_exam_fill(a_考类 text, a_考试人 text, a_题 text[]) RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  inserted integer;
BEGIN
  INSERT INTO 考题库 (考类, 考试人, 发表号, 性质, 正确答案, 答题秒数, 得分数)
  SELECT a_考类, a_考试人, q.发表号, q.性质, q.答案, q.答题秒数, q.得分数
  FROM unnest(a_题[1:120]) WITH ORDINALITY AS c(id, ord)
  JOIN 总题库 q ON q.发表号 = c.id
  ORDER BY c.ord;
  GET DIAGNOSTICS inserted = ROW_COUNT;
  RETURN inserted;
END
$$;

-- A new question set: the old one deleted (with the sessions of the old exam), the questions of a_题 inserted and
-- numbered 1..n by 得分数, then |kind| (ties in the order given), and the
-- examinee's row reset for a fresh exam with the counts of the set, the new
-- password and dates, and the minutes its seconds need (halves to even).
-- One statement's work: a failure keeps the old set and row. Returns n.
CREATE FUNCTION brx_exam_build_one(a_考类 text, a_考试人 text, a_题 text[], a_新密码 text,
                                   a_设置日 timestamp, a_有效日 timestamp)
RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  t record;
BEGIN
  IF coalesce(a_新密码, '') = '' THEN
    RAISE EXCEPTION 'the new password is empty';
  END IF;
  -- A new set and password: the old exam's sessions and failed checks go.
  PERFORM brx_exam_void_sessions(a_考类, a_考试人);
  DELETE FROM 考题库 k WHERE k.考类 = a_考类 AND k.考试人 = a_考试人;
  PERFORM brx_exam_fill(a_考类, a_考试人, a_题);

  UPDATE 考题库 k SET 顺序号 = r.n
  FROM (SELECT k2.主键,
               row_number() OVER (ORDER BY k2.得分数, abs(brx_val(k2.性质)), k2.主键) AS n
        FROM 考题库 k2 WHERE k2.考类 = a_考类 AND k2.考试人 = a_考试人) r
  WHERE k.主键 = r.主键;

  SELECT count(*)::integer AS n,
         count(*) FILTER (WHERE kind = 0)::integer AS g0,
         count(*) FILTER (WHERE kind = 1)::integer AS g1,
         count(*) FILTER (WHERE kind BETWEEN 2 AND 7)::integer AS g2,
         count(*) FILTER (WHERE kind BETWEEN 8 AND 13)::integer AS g3,
         count(*) FILTER (WHERE kind = 14)::integer AS g4,
         count(*) FILTER (WHERE kind = 15)::integer AS g5,
         coalesce(sum(得分数), 0)::real AS points,
         coalesce(sum(答题秒数), 0)::bigint AS seconds
  INTO t
  FROM (SELECT round(brx_val(k.性质)) AS kind, k.得分数, k.答题秒数
        FROM 考题库 k WHERE k.考类 = a_考类 AND k.考试人 = a_考试人) s;

  UPDATE 考生表 s
  SET 总题数 = t.n, 总对数 = 0,
      知识题数 = t.g0, 判断题数 = t.g1, 单选题数 = t.g2, 多选题数 = t.g3, 填空题数 = t.g4, 解答题数 = t.g5,
      知识对数 = 0, 判断对数 = 0, 单选对数 = 0, 多选对数 = 0, 填空对数 = 0, 解答对数 = 0,
      设置日 = a_设置日, 考试日 = '2010-01-01 00:00:00', 有效日 = a_有效日, 密码 = a_新密码,
      考毕否 = 0, 百分分 = 0, 总题分 = t.points, 登录次数 = 0,
      考试分钟 = round(t.seconds::double precision / 60)::integer,
      已用分钟 = 0, 考类排名 = 990000
  WHERE s.考类 = a_考类 AND s.考试人 = a_考试人;
  RETURN t.n;
END
$$;

-- The examinee's set deleted. The number of rows deleted.
CREATE FUNCTION brx_exam_delete_set(操作人 text, 操作人密码 text, a_考试人 text, a_考类 text)
RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  deleted integer;
BEGIN
  PERFORM brx_exam_require_admin(操作人, 操作人密码);
  DELETE FROM 考题库 k WHERE k.考类 = a_考类 AND k.考试人 = a_考试人;
  GET DIAGNOSTICS deleted = ROW_COUNT;
  RETURN deleted;
END
$$;

CREATE FUNCTION brx_exam_insert_set(操作人 text, 操作人密码 text, a_考试人 text, a_考类 text, a_题 text[])
RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  PERFORM brx_exam_require_admin(操作人, 操作人密码);
  RETURN brx_exam_fill(a_考类, a_考试人, a_题);
END
$$;

CREATE FUNCTION brx_exam_build(操作人 text, 操作人密码 text, a_考试人 text, a_考类 text, a_题 text[],
                               a_新密码 text, a_设置日 timestamp, a_有效日 timestamp)
RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  PERFORM brx_exam_require_admin(操作人, 操作人密码);
  RETURN brx_exam_build_one(a_考类, a_考试人, a_题, a_新密码, a_设置日, a_有效日);
END
$$;

-- The sets of several examinees of a category, one after the other, each on
-- its own: a_考生 is a JSON array of {"考试人", "密码", "题": [发表号 …]}.
-- One row per element, in order: the number of questions, or -1 when that
-- examinee's build failed (his old set and row stay).
CREATE FUNCTION brx_exam_build_category(操作人 text, 操作人密码 text, a_考类 text, a_考生 jsonb,
                                        a_设置日 timestamp, a_有效日 timestamp)
RETURNS TABLE (考试人 text, 题数 integer)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
#variable_conflict use_column
DECLARE
  item jsonb;
  ids text[];
BEGIN
  PERFORM brx_exam_require_admin(操作人, 操作人密码);
  FOR item IN SELECT e.value FROM jsonb_array_elements(a_考生) WITH ORDINALITY AS e(value, ord) ORDER BY e.ord LOOP
    考试人 := item ->> '考试人';
    SELECT coalesce(array_agg(x.id ORDER BY x.ord), '{}') INTO ids
    FROM jsonb_array_elements_text(item -> '题') WITH ORDINALITY AS x(id, ord);
    BEGIN
      题数 := brx_exam_build_one(a_考类, 考试人, ids, item ->> '密码', a_设置日, a_有效日);
    EXCEPTION WHEN OTHERS THEN
      题数 := -1;
    END;
    RETURN NEXT;
  END LOOP;
END
$$;

-- Every set of the category deleted and its examinees reset, their
-- passwords voided (an empty password admits nobody) and their sessions
-- ended; together.
CREATE FUNCTION brx_exam_reset_category(操作人 text, 操作人密码 text, a_考类 text) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  PERFORM brx_exam_require_admin(操作人, 操作人密码);
  DELETE FROM 考题库 k WHERE k.考类 = a_考类;
  PERFORM brx_exam_void_sessions(s.考类, s.考试人) FROM 考生表 s WHERE s.考类 = a_考类;
  UPDATE 考生表 s
  SET 密码 = '', 设置日 = '2010-01-01 00:00:00', 考试日 = '2010-01-01 00:00:00', 有效日 = '2010-01-01 00:00:00',
      考毕否 = 0, 百分分 = 0, 总题分 = 0, 登录次数 = 0, 考试分钟 = 0, 已用分钟 = 0, 考类排名 = 990000,
      总对数 = 0, 知识题数 = 0, 知识对数 = 0, 判断题数 = 0, 判断对数 = 0, 单选题数 = 0, 单选对数 = 0,
      多选题数 = 0, 多选对数 = 0, 填空题数 = 0, 填空对数 = 0, 解答题数 = 0, 解答对数 = 0
  WHERE s.考类 = a_考类;
END
$$;

-- ---- Marking and ranking ---------------------------------------------------------

-- Marks one examinee's set against the current questions of 总题库: each row
-- takes the question's 性质, 答案, 答题秒数 and 得分数 again and scores 得分数
-- when 考试回答 equals 答案 exactly (no value is wrong); the counts, the
-- points and the percentage (earned over total in single precision, 0.00
-- with halves away from zero) go to his 考生表 row. Fails, writing nothing,
-- for an empty set or a question missing from 总题库.
CREATE FUNCTION brx_exam_mark_one(a_考类 text, a_考试人 text)
RETURNS TABLE (总题数 integer, 总对数 integer, 知识题数 integer, 知识对数 integer, 判断题数 integer,
               判断对数 integer, 单选题数 integer, 单选对数 integer, 多选题数 integer, 多选对数 integer,
               填空题数 integer, 填空对数 integer, 解答题数 integer, 解答对数 integer,
               总题分 real, 得分 real, 百分分 real)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  rows_in_set integer;
  refreshed integer;
  t record;
  pct real;
BEGIN
  SELECT count(*) INTO rows_in_set FROM 考题库 k WHERE k.考类 = a_考类 AND k.考试人 = a_考试人;
  IF rows_in_set = 0 THEN
    RAISE EXCEPTION 'the question set of % in % is empty', a_考试人, a_考类;
  END IF;

  UPDATE 考题库 k
  SET 性质 = q.性质, 正确答案 = q.答案, 答题秒数 = q.答题秒数, 得分数 = q.得分数,
      考试得分 = CASE WHEN k.考试回答 = q.答案 THEN q.得分数 ELSE 0 END
  FROM 总题库 q
  WHERE q.发表号 = k.发表号 AND k.考类 = a_考类 AND k.考试人 = a_考试人;
  GET DIAGNOSTICS refreshed = ROW_COUNT;
  IF refreshed < rows_in_set THEN
    RAISE EXCEPTION 'a question of the set of % in % is missing from 总题库', a_考试人, a_考类;
  END IF;

  SELECT count(*)::integer AS n,
         count(*) FILTER (WHERE ok)::integer AS right_,
         count(*) FILTER (WHERE kind = 0)::integer AS q0,
         count(*) FILTER (WHERE kind = 0 AND ok)::integer AS r0,
         count(*) FILTER (WHERE kind = 1)::integer AS q1,
         count(*) FILTER (WHERE kind = 1 AND ok)::integer AS r1,
         count(*) FILTER (WHERE kind BETWEEN 2 AND 7)::integer AS q2,
         count(*) FILTER (WHERE kind BETWEEN 2 AND 7 AND ok)::integer AS r2,
         count(*) FILTER (WHERE kind BETWEEN 8 AND 13)::integer AS q3,
         count(*) FILTER (WHERE kind BETWEEN 8 AND 13 AND ok)::integer AS r3,
         count(*) FILTER (WHERE kind = 14)::integer AS q4,
         count(*) FILTER (WHERE kind = 14 AND ok)::integer AS r4,
         count(*) FILTER (WHERE kind = 15)::integer AS q5,
         count(*) FILTER (WHERE kind = 15 AND ok)::integer AS r5,
         coalesce(sum(p), 0)::real AS total,
         coalesce(sum(p) FILTER (WHERE ok), 0)::real AS earned
  INTO t
  FROM (SELECT round(brx_val(k.性质)) AS kind, coalesce(k.考试回答 = k.正确答案, false) AS ok, k.得分数 AS p
        FROM 考题库 k WHERE k.考类 = a_考类 AND k.考试人 = a_考试人) s;

  pct := brx_exam_percentage(t.earned, t.total);

  UPDATE 考生表 s
  SET 总题数 = t.n, 总对数 = t.right_,
      知识题数 = t.q0, 知识对数 = t.r0, 判断题数 = t.q1, 判断对数 = t.r1, 单选题数 = t.q2, 单选对数 = t.r2,
      多选题数 = t.q3, 多选对数 = t.r3, 填空题数 = t.q4, 填空对数 = t.r4, 解答题数 = t.q5, 解答对数 = t.r5,
      百分分 = pct, 总题分 = t.total
  WHERE s.考类 = a_考类 AND s.考试人 = a_考试人;

  RETURN QUERY SELECT t.n, t.right_, t.q0, t.r0, t.q1, t.r1, t.q2, t.r2, t.q3, t.r3, t.q4, t.r4,
                      t.q5, t.r5, t.total, t.earned, pct;
END
$$;

-- Marks one examinee: allowed to the examinee himself, by his session key
-- (a_会话), once he has handed in, or to an administrator.
CREATE FUNCTION brx_exam_mark(a_考试人 text, a_考类 text, a_会话 text, 操作人 text, 操作人密码 text)
RETURNS TABLE (总题数 integer, 总对数 integer, 知识题数 integer, 知识对数 integer, 判断题数 integer,
               判断对数 integer, 单选题数 integer, 单选对数 integer, 多选题数 integer, 多选对数 integer,
               填空题数 integer, 填空对数 integer, 解答题数 integer, 解答对数 integer,
               总题分 real, 得分 real, 百分分 real)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  -- The examinee himself only once he has handed in: marks during the exam
  -- would tell him which answers are right.
  IF a_会话 IS NULL OR NOT EXISTS (SELECT 1 FROM brx_exam_session(a_会话, false) e
                                   WHERE e.考类 = a_考类 AND e.考试人 = a_考试人 AND e.考毕否 <> 0) THEN
    PERFORM brx_exam_require_admin(操作人, 操作人密码);
  END IF;
  RETURN QUERY SELECT * FROM brx_exam_mark_one(a_考类, a_考试人);
END
$$;

-- Numbers the category's examinees 1..n by 百分分 descending (no value last),
-- then 已用分钟 ascending; equal rows in the order of 主键. Returns n.
CREATE FUNCTION brx_exam_rank_one(a_考类 text) RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  ranked integer;
BEGIN
  UPDATE 考生表 s SET 考类排名 = r.n
  FROM (SELECT s2.主键,
               row_number() OVER (ORDER BY s2.百分分 DESC NULLS LAST, s2.已用分钟 ASC NULLS LAST, s2.主键) AS n
        FROM 考生表 s2 WHERE s2.考类 = a_考类) r
  WHERE s.主键 = r.主键;
  GET DIAGNOSTICS ranked = ROW_COUNT;
  RETURN ranked;
END
$$;

CREATE FUNCTION brx_exam_rank(操作人 text, 操作人密码 text, a_考类 text) RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  PERFORM brx_exam_require_admin(操作人, 操作人密码);
  RETURN brx_exam_rank_one(a_考类);
END
$$;

-- Marks every examinee of the category in the order of 考试人 (one whose
-- marking fails keeps his values) and ranks the category.
CREATE FUNCTION brx_exam_mark_category(操作人 text, 操作人密码 text, a_考类 text)
RETURNS TABLE (考生数 integer, 评分数 integer, 排名数 integer)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
#variable_conflict use_column
DECLARE
  who text;
BEGIN
  PERFORM brx_exam_require_admin(操作人, 操作人密码);
  考生数 := 0;
  评分数 := 0;
  FOR who IN SELECT s.考试人 FROM 考生表 s WHERE s.考类 = a_考类 ORDER BY s.考试人 LOOP
    考生数 := 考生数 + 1;
    BEGIN
      PERFORM brx_exam_mark_one(a_考类, who);
      评分数 := 评分数 + 1;
    EXCEPTION WHEN OTHERS THEN
      NULL;
    END;
  END LOOP;
  排名数 := brx_exam_rank_one(a_考类);
  RETURN NEXT;
END
$$;

-- ---- The administrators' grids -------------------------------------------------
-- Rows are written by key and refused when changed meanwhile: every read
-- gives the row's version (xmin), every write names the version it read.

-- Writes a_值 (column name → value as text or null) into one row of a_表:
-- a new row when a_键 is null, else the row whose a_键列 is a_键 at version
-- a_版本. Only the columns of a_可写. Returns the row's new version.
CREATE FUNCTION brx_exam_write_row(a_表 regclass, a_键列 text, a_键 text, a_版本 text, a_值 jsonb,
                                   a_可写 text[])
RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  cols text[];
  version text;
BEGIN
  IF jsonb_typeof(a_值) IS DISTINCT FROM 'object' THEN
    RAISE EXCEPTION 'the values are no JSON object';
  END IF;
  SELECT coalesce(array_agg(k ORDER BY k), '{}') INTO cols FROM jsonb_object_keys(a_值) AS k;
  IF NOT cols <@ a_可写 THEN
    RAISE EXCEPTION '不能修改的字段：%',
      array_to_string(ARRAY(SELECT unnest(cols) EXCEPT SELECT unnest(a_可写)), ', ');
  END IF;
  IF a_键 IS NULL THEN
    IF cardinality(cols) = 0 THEN
      EXECUTE format('INSERT INTO %s DEFAULT VALUES RETURNING xmin::text', a_表) INTO version;
    ELSE
      EXECUTE format('INSERT INTO %s (%s) SELECT %s FROM jsonb_populate_record(NULL::%s, $1) r RETURNING xmin::text',
                     a_表,
                     (SELECT string_agg(format('%I', c), ', ') FROM unnest(cols) c),
                     (SELECT string_agg(format('r.%I', c), ', ') FROM unnest(cols) c),
                     a_表)
        INTO version USING a_值;
    END IF;
    RETURN version;
  END IF;
  IF cardinality(cols) = 0 THEN
    EXECUTE format('SELECT t.xmin::text FROM %s t WHERE t.%I::text = $1 AND t.xmin::text = $2', a_表, a_键列)
      INTO version USING a_键, a_版本;
  ELSE
    EXECUTE format('UPDATE %s t SET %s FROM jsonb_populate_record(NULL::%s, $1) r '
                   'WHERE t.%I::text = $2 AND t.xmin::text = $3 RETURNING t.xmin::text',
                   a_表,
                   (SELECT string_agg(format('%I = r.%I', c, c), ', ') FROM unnest(cols) c),
                   a_表, a_键列)
      INTO version USING a_值, a_键, a_版本;
  END IF;
  IF version IS NULL THEN
    RAISE EXCEPTION '该记录已被其他用户修改或删除，没有保存。请关闭窗口后重新打开！'
      USING ERRCODE = 'serialization_failure';
  END IF;
  RETURN version;
END
$$;

CREATE FUNCTION brx_exam_delete_row(a_表 regclass, a_键列 text, a_键 text, a_版本 text) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  deleted integer;
BEGIN
  EXECUTE format('DELETE FROM %s t WHERE t.%I::text = $1 AND t.xmin::text = $2', a_表, a_键列)
    USING a_键, a_版本;
  GET DIAGNOSTICS deleted = ROW_COUNT;
  IF deleted = 0 THEN
    RAISE EXCEPTION '该记录已被其他用户修改或删除，没有删除。请关闭窗口后重新打开！'
      USING ERRCODE = 'serialization_failure';
  END IF;
END
$$;

-- Categories: a new row (a_考类 null) or the row a_考类 at a_版本.
CREATE FUNCTION brx_exam_category_write(操作人 text, 操作人密码 text, a_考类 text, a_版本 text, a_值 jsonb)
RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  PERFORM brx_exam_require_admin(操作人, 操作人密码);
  RETURN brx_exam_write_row('考类表', '考类', a_考类, a_版本, a_值,
    ARRAY['单位', '考类', '有效日', '总题数', '选择串', '条件串', '排序串', '设置日', '现用否', '说明',
          '知识题分', '判断题分', '单选题分', '多选题分', '多选半分', '填空题分', '解答题分',
          '知识题数', '判断题数', '单选题数', '多选题数', '填空题数', '解答题数']);
END
$$;

CREATE FUNCTION brx_exam_category_delete(操作人 text, 操作人密码 text, a_考类 text, a_版本 text)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  PERFORM brx_exam_require_admin(操作人, 操作人密码);
  PERFORM brx_exam_delete_row('考类表', '考类', a_考类, a_版本);
END
$$;

-- The examinees' grid: every examinee (a_考类 null, by category and number)
-- or one category's (by number), with the passwords.
CREATE FUNCTION brx_exam_examinees(操作人 text, 操作人密码 text, a_考类 text)
RETURNS TABLE (版本 text, 主键 integer, 考类 text, 考试人 text, 密码 text, 姓名 varchar, 部门 varchar,
               电话 varchar, 设置日 timestamp(0), 考试日 timestamp(0), 有效日 timestamp(0), 考毕否 smallint,
               百分分 real, 总题分 real, 考试分钟 integer, 已用分钟 integer, 考类排名 integer, 总题数 integer,
               总对数 integer)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  PERFORM brx_exam_require_admin(操作人, 操作人密码);
  RETURN QUERY
  SELECT s.xmin::text, s.主键, s.考类, s.考试人, s.密码, s.姓名, s.部门, s.电话, s.设置日, s.考试日,
         s.有效日, s.考毕否, s.百分分, s.总题分, s.考试分钟, s.已用分钟, s.考类排名, s.总题数, s.总对数
  FROM 考生表 s
  WHERE a_考类 IS NULL OR s.考类 = a_考类
  ORDER BY s.考类, s.考试人;
END
$$;

-- A new examinee of the category, with the values of a newly added examinee.
-- Returns the number of rows the pair had already: 0 when it was added.
CREATE FUNCTION brx_exam_examinee_add(操作人 text, 操作人密码 text, a_考类 text, a_考试人 text,
                                      a_设置日 timestamp, a_有效日 timestamp)
RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  found_rows integer;
BEGIN
  PERFORM brx_exam_require_admin(操作人, 操作人密码);
  SELECT count(*) INTO found_rows FROM 考生表 s WHERE s.考类 = a_考类 AND s.考试人 = a_考试人;
  IF found_rows = 0 THEN
    INSERT INTO 考生表 (考类, 考试人, 密码, 姓名, 部门, 电话, 设置日, 考试日, 有效日, 考毕否, 百分分, 总题分,
                        登录次数, 考试分钟, 已用分钟, 考类排名, 总题数, 总对数)
    VALUES (a_考类, a_考试人, '', '', '', '', a_设置日, '2000-01-01 00:00:00', a_有效日, 0, 0, 0,
            0, 90, 0, 990000, 100, 0);
  END IF;
  RETURN found_rows;
END
$$;

CREATE FUNCTION brx_exam_examinee_write(操作人 text, 操作人密码 text, a_主键 integer, a_版本 text, a_值 jsonb)
RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  PERFORM brx_exam_require_admin(操作人, 操作人密码);
  IF a_主键 IS NULL THEN
    RAISE EXCEPTION 'no examinee row named';
  END IF;
  -- Another examinee, category or password: the sessions of the old one end.
  IF a_值 ?| ARRAY['考类', '考试人', '密码'] THEN
    PERFORM brx_exam_void_sessions(s.考类, s.考试人) FROM 考生表 s WHERE s.主键 = a_主键;
  END IF;
  RETURN brx_exam_write_row('考生表', '主键', a_主键::text, a_版本, a_值,
    ARRAY['考类', '考试人', '密码', '姓名', '部门', '电话', '设置日', '考试日', '有效日', '考毕否',
          '百分分', '总题分', '考试分钟', '已用分钟', '考类排名', '总题数', '总对数']);
END
$$;

CREATE FUNCTION brx_exam_examinee_delete(操作人 text, 操作人密码 text, a_主键 integer, a_版本 text)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  PERFORM brx_exam_require_admin(操作人, 操作人密码);
  PERFORM brx_exam_void_sessions(s.考类, s.考试人) FROM 考生表 s WHERE s.主键 = a_主键;
  PERFORM brx_exam_delete_row('考生表', '主键', a_主键::text, a_版本);
END
$$;

-- ---- Rights -------------------------------------------------------------------------

-- The login role reads the categories, and of the examinees only what the exam
-- login lists before a password; the sets and the functions' own tables not
-- at all.
REVOKE ALL ON 考类表, 考生表, 考题库 FROM brx;
REVOKE ALL ON brx_examinee_sessions FROM PUBLIC, brx;
GRANT SELECT ON 考类表 TO brx;
GRANT SELECT (考类, 考试人, 有效日) ON 考生表 TO brx;

DO $$
DECLARE
  f regprocedure;
BEGIN
  FOR f IN SELECT p.oid::regprocedure FROM pg_proc p
           WHERE p.pronamespace = 'public'::regnamespace
             AND p.proname LIKE 'brx\_exam\_%' LOOP
    EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC', f);
  END LOOP;
END
$$;

GRANT EXECUTE ON FUNCTION
    brx_exam_check_password(text, text, text),
    brx_exam_login(text),
    brx_exam_enter(text, text, text, text, timestamp),
    brx_exam_minutes(text, integer),
    brx_exam_finish(text, integer),
    brx_exam_questions(text, integer),
    brx_exam_picture(text, text, integer),
    brx_exam_answer(text, integer, text, text, timestamp),
    brx_exam_right_answers(text, text, text, text),
    brx_exam_mark(text, text, text, text, text),
    brx_exam_delete_set(text, text, text, text),
    brx_exam_insert_set(text, text, text, text, text[]),
    brx_exam_build(text, text, text, text, text[], text, timestamp, timestamp),
    brx_exam_build_category(text, text, text, jsonb, timestamp, timestamp),
    brx_exam_reset_category(text, text, text),
    brx_exam_rank(text, text, text),
    brx_exam_mark_category(text, text, text),
    brx_exam_category_write(text, text, text, text, jsonb),
    brx_exam_category_delete(text, text, text, text),
    brx_exam_examinees(text, text, text),
    brx_exam_examinee_add(text, text, text, text, timestamp, timestamp),
    brx_exam_examinee_write(text, text, integer, text, jsonb),
    brx_exam_examinee_delete(text, text, integer, text)
  TO brx;
