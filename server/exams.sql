-- Online exams on the central bank BrxTiKu100 (PostgreSQL 15): the exam
-- functions and the login role's rights on 考类表, 考生表 and 考题库. Load
-- after schema.sql, functions.sql (brx_val, brx_proven_account) and roles.sql.
--
-- Every installation can recover the login role brx, so it writes none of the
-- three exam tables itself:
--   * administrators (either account of 管理员表 at credit level 8 or more,
--     proven by its number and password) keep categories and examinees and
--     build, delete, mark and rank question sets through the functions that
--     take 操作人 and 操作人密码;
--   * an examinee proves his category, number and password to read his
--     question set and pictures and to store his login, answers, minutes and
--     result.
-- brx reads 考类表, 考生表 without 密码 and 考题库 without 正确答案 and
-- 考试得分. While an exam is open the examinee's reads carry no right answer
-- (答案), no explanation (解答), no explanation picture and no score of his
-- answers, and he cannot have his set marked: his answers are scored here,
-- and nothing tells him whether one was right before he has handed in.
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

-- True when the examinee's row holds that password (the server's equality of
-- texts, as the exam login compares).
CREATE FUNCTION brx_exam_proven(a_考类 text, a_考试人 text, a_密码 text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  SELECT EXISTS (SELECT 1 FROM 考生表 s WHERE s.考类 = $1 AND s.考试人 = $2 AND s.密码 = $3)
$$;

-- True when the examinee, proven by his password, has handed his exam in:
-- from then on he may see the right answers of his set.
CREATE FUNCTION brx_exam_finished(a_考类 text, a_考试人 text, a_密码 text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  SELECT EXISTS (SELECT 1 FROM 考生表 s
                 WHERE s.考类 = $1 AND s.考试人 = $2 AND s.密码 = $3 AND s.考毕否 <> 0)
$$;

-- ---- Examinees: proof, login and progress ---------------------------------

-- The exam login's password check: the examinee's row with that password
-- whose 有效日 is at or after the start of the given day.
CREATE FUNCTION brx_exam_check(a_考类 text, a_考试人 text, a_密码 text, a_今日 timestamp)
RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  SELECT EXISTS (SELECT 1 FROM 考生表 s
                 WHERE s.考类 = $1 AND s.考试人 = $2 AND s.密码 = $3 AND s.有效日 >= $4)
$$;

-- The examinee's row, columns 考类 to 总对数, when category, number and
-- password match; the first by 主键 when several do.
CREATE FUNCTION brx_exam_login(a_考类 text, a_考试人 text, a_密码 text)
RETURNS TABLE (考类 text, 考试人 text, 密码 text, 姓名 varchar, 部门 varchar, 电话 varchar,
               设置日 timestamp(0), 考试日 timestamp(0), 有效日 timestamp(0), 考毕否 smallint,
               百分分 real, 总题分 real, 登录次数 integer, 考试分钟 integer, 已用分钟 integer,
               考类排名 integer, 知识题数 integer, 知识对数 integer, 判断题数 integer, 判断对数 integer,
               单选题数 integer, 单选对数 integer, 多选题数 integer, 多选对数 integer, 填空题数 integer,
               填空对数 integer, 解答题数 integer, 解答对数 integer, 总题数 integer, 总对数 integer)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  SELECT s.考类, s.考试人, s.密码, s.姓名, s.部门, s.电话, s.设置日, s.考试日, s.有效日, s.考毕否,
         s.百分分, s.总题分, s.登录次数, s.考试分钟, s.已用分钟, s.考类排名, s.知识题数, s.知识对数,
         s.判断题数, s.判断对数, s.单选题数, s.单选对数, s.多选题数, s.多选对数, s.填空题数, s.填空对数,
         s.解答题数, s.解答对数, s.总题数, s.总对数
  FROM 考生表 s
  WHERE s.考类 = $1 AND s.考试人 = $2 AND s.密码 = $3
  ORDER BY s.主键
  LIMIT 1
$$;

-- The exam login: personal data, one more login, and the first login's
-- date. The number of rows changed.
CREATE FUNCTION brx_exam_enter(a_考类 text, a_考试人 text, a_密码 text, a_姓名 text, a_部门 text,
                               a_电话 text, a_考试日 timestamp)
RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  changed integer;
BEGIN
  UPDATE 考生表 s
  SET 姓名 = a_姓名, 部门 = a_部门, 电话 = a_电话, 登录次数 = s.登录次数 + 1,
      考试日 = CASE WHEN s.登录次数 < 1 THEN a_考试日 ELSE s.考试日 END
  WHERE s.考类 = a_考类 AND s.考试人 = a_考试人 AND s.密码 = a_密码;
  GET DIAGNOSTICS changed = ROW_COUNT;
  RETURN changed;
END
$$;

-- The minutes used so far. The number of rows changed.
CREATE FUNCTION brx_exam_minutes(a_考类 text, a_考试人 text, a_密码 text, a_已用分钟 integer)
RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  changed integer;
BEGIN
  UPDATE 考生表 s SET 已用分钟 = a_已用分钟
  WHERE s.考类 = a_考类 AND s.考试人 = a_考试人 AND s.密码 = a_密码;
  GET DIAGNOSTICS changed = ROW_COUNT;
  RETURN changed;
END
$$;

-- The hand-in: finished, the window's percentage and the minutes used.
CREATE FUNCTION brx_exam_finish(a_考类 text, a_考试人 text, a_密码 text, a_百分分 real, a_已用分钟 integer)
RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  changed integer;
BEGIN
  UPDATE 考生表 s SET 考毕否 = 1, 百分分 = a_百分分, 已用分钟 = a_已用分钟
  WHERE s.考类 = a_考类 AND s.考试人 = a_考试人 AND s.密码 = a_密码;
  GET DIAGNOSTICS changed = ROW_COUNT;
  RETURN changed;
END
$$;

-- The examinee's question set as the exam window reads it: his 考题库 rows
-- left-joined with 总题库, the first a_题数 (0 to 120) by 顺序号. 版本 is the
-- row's version for brx_exam_answer. 答案, 解答 and 考试得分 have no value
-- until he has handed in. No row for a wrong password.
CREATE FUNCTION brx_exam_questions(a_考类 text, a_考试人 text, a_密码 text, a_题数 integer)
RETURNS TABLE (主键 integer, 考类 text, 顺序号 integer, 发表号 varchar, 考试人 text, 考试回答 varchar,
               考试得分 real, 考试时间 timestamp(0), 标记人 text, 附加 text, 用户号 varchar, 表情号 text,
               信誉度 integer, 位置 varchar, 阶段 varchar, 类别 varchar, 性质 varchar, 难度 varchar,
               试卷号 varchar, 问题 text, 答题秒数 integer, 选A text, 选B text, 选C text, 选D text,
               选E text, 图片 varchar, 答案 varchar, 解答 text, 图片2 varchar, 虚拟金 integer,
               答对数 integer, 答题数 integer, 得分数 real, 版本 text)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  SELECT k.主键, k.考类, k.顺序号, q.发表号, k.考试人, k.考试回答, CASE WHEN f.done THEN k.考试得分 END,
         k.考试时间, k.标记人,
         k.附加, q.用户号, q.表情号, q.信誉度, q.位置, q.阶段, q.类别, q.性质, q.难度, q.试卷号, q.问题,
         q.答题秒数, q.选A, q.选B, q.选C, q.选D, q.选E, q.图片,
         CASE WHEN f.done THEN q.答案 END, CASE WHEN f.done THEN q.解答 END, q.图片2, q.虚拟金,
         q.答对数, q.答题数, q.得分数, k.xmin::text
  FROM 考题库 k LEFT JOIN 总题库 q ON q.发表号 = k.发表号
       CROSS JOIN (SELECT brx_exam_finished($1, $2, $3) AS done) f
  WHERE k.考类 = $1 AND k.考试人 = $2 AND brx_exam_proven($1, $2, $3)
  ORDER BY k.顺序号, k.主键
  LIMIT greatest(0, least(120, $4))
$$;

-- A picture of a question in the examinee's set: 图片2 and 位图2 (the
-- explanation picture, once he has handed in) for a_哪个 = 2, 图片 and 位图
-- otherwise. No row when the question is not in his set, not in 总题库, or the
-- password is wrong.
CREATE FUNCTION brx_exam_picture(a_考类 text, a_考试人 text, a_密码 text, a_发表号 text, a_哪个 integer)
RETURNS TABLE (发表号 varchar, 图片 varchar, 位图 bytea)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  SELECT q.发表号,
         CASE WHEN $5 = 2 THEN q.图片2 ELSE q.图片 END,
         CASE WHEN $5 = 2 THEN q.位图2 ELSE q.位图 END
  FROM 总题库 q
  WHERE q.发表号 = $4
    AND EXISTS (SELECT 1 FROM 考题库 k WHERE k.考类 = $1 AND k.考试人 = $2 AND k.发表号 = $4)
    AND brx_exam_proven($1, $2, $3)
    AND ($5 IS DISTINCT FROM 2 OR brx_exam_finished($1, $2, $3))
  LIMIT 1
$$;

-- An answer to one question of the examinee's set, scored here against the
-- question's 答案 (no value reads as empty): 得分数 when equal, else 0. The
-- row must still be at the version read (brx_exam_questions' 版本) and the
-- exam not finished. One row with the new version (the score stays here until
-- he has handed in); no row when refused.
CREATE FUNCTION brx_exam_answer(a_考类 text, a_考试人 text, a_密码 text, a_主键 integer, a_版本 text,
                                a_考试回答 text, a_考试时间 timestamp)
RETURNS TABLE (版本 text)
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  UPDATE 考题库 k
  SET 考试回答 = $6,
      标记人 = '',
      考试得分 = coalesce((SELECT CASE WHEN coalesce(q.答案, '') = $6 THEN q.得分数 ELSE 0 END
                           FROM 总题库 q WHERE q.发表号 = k.发表号), 0),
      考试时间 = $7
  WHERE k.主键 = $4 AND k.考类 = $1 AND k.考试人 = $2 AND k.xmin::text = $5
    AND EXISTS (SELECT 1 FROM 考生表 s
                WHERE s.考类 = $1 AND s.考试人 = $2 AND s.密码 = $3 AND s.考毕否 = 0)
  RETURNING k.xmin::text
$$;

-- ---- Question sets -------------------------------------------------------------
-- A question's kind is the leading number of 性质 rounded halves to the even
-- neighbour (round on double precision rounds so): 知识 0, 判断 1, 单选 2..7,
-- 多选 8..13, 填空 14, 解答 15; any other kind counts in no group.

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

-- A new question set: the old one deleted, the questions of a_题 inserted and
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

-- Every set of the category deleted and its examinees reset; together.
CREATE FUNCTION brx_exam_reset_category(操作人 text, 操作人密码 text, a_考类 text) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  PERFORM brx_exam_require_admin(操作人, 操作人密码);
  DELETE FROM 考题库 k WHERE k.考类 = a_考类;
  UPDATE 考生表 s
  SET 设置日 = '2010-01-01 00:00:00', 考试日 = '2010-01-01 00:00:00', 有效日 = '2010-01-01 00:00:00',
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

  IF t.total = 0 THEN
    pct := 0;
  ELSE
    -- Single precision as the figure is shown; then two decimals of its
    -- value taken to 15 digits, halves away from zero (numeric rounds so).
    pct := round(((t.earned / t.total) * 100::real)::double precision::numeric, 2)::real;
  END IF;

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

-- Marks one examinee: allowed to the examinee with his password (a_密码) once
-- he has handed in, or to an administrator.
CREATE FUNCTION brx_exam_mark(a_考试人 text, a_考类 text, a_密码 text, 操作人 text, 操作人密码 text)
RETURNS TABLE (总题数 integer, 总对数 integer, 知识题数 integer, 知识对数 integer, 判断题数 integer,
               判断对数 integer, 单选题数 integer, 单选对数 integer, 多选题数 integer, 多选对数 integer,
               填空题数 integer, 填空对数 integer, 解答题数 integer, 解答对数 integer,
               总题分 real, 得分 real, 百分分 real)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  -- The examinee himself only once he has handed in: marks during the exam
  -- would tell him which answers are right.
  IF NOT (a_密码 IS NOT NULL AND brx_exam_finished(a_考类, a_考试人, a_密码)) THEN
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
  PERFORM brx_exam_delete_row('考生表', '主键', a_主键::text, a_版本);
END
$$;

-- ---- Rights -------------------------------------------------------------------------


REVOKE ALL ON 考类表, 考生表, 考题库 FROM brx;
GRANT SELECT ON 考类表 TO brx;
DO $$
DECLARE
  t text;
  hidden text[];
  cols text;
BEGIN
  FOR t, hidden IN VALUES ('考生表', '{密码}'::text[]), ('考题库', '{正确答案,考试得分}'::text[]) LOOP
    SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum) INTO cols
    FROM pg_attribute
    WHERE attrelid = t::regclass AND attnum > 0 AND NOT attisdropped AND attname <> ALL (hidden);
    EXECUTE format('GRANT SELECT (%s) ON %I TO brx', cols, t);
  END LOOP;
END
$$;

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
    brx_exam_check(text, text, text, timestamp),
    brx_exam_login(text, text, text),
    brx_exam_enter(text, text, text, text, text, text, timestamp),
    brx_exam_minutes(text, text, text, integer),
    brx_exam_finish(text, text, text, real, integer),
    brx_exam_questions(text, text, text, integer),
    brx_exam_picture(text, text, text, text, integer),
    brx_exam_answer(text, text, text, integer, text, text, timestamp),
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
