-- Paper exchange on the central bank: storing, handing out, recounting and
-- administering papers and their questions. Load after schema.sql,
-- functions.sql, roles.sql and login.sql; needs pgcrypto.
--
-- Every installation can recover the login role brx, so it counts as public.
-- It reads the paper list and the question headers, but it writes 试卷库 and
-- 总题库 only through the functions below, which prove the user's password
-- and apply the user's rights; the content of a question (texts, options,
-- explanation, pictures) reaches it only for a download the server granted.
-- The functions are SECURITY DEFINER with a pinned search_path; each call is
-- one statement and so one transaction: a failure changes nothing.

SET client_min_messages = warning;

-- A download the server granted: the user may read the paper's questions for
-- an hour after it. The first grant also tells a repeated download, which
-- costs one coin, from a first one.
CREATE TABLE brx_download_grants (
    用户号     varchar(8)       NOT NULL,
    试卷号     varchar(20)      NOT NULL,
    首次授权   timestamp(0)     NOT NULL DEFAULT localtimestamp(0),
    授权时间   timestamp(0)     NOT NULL DEFAULT localtimestamp(0),
    PRIMARY KEY (用户号, 试卷号)
);

-- The account whose number (any ASCII letter case) and password or session
-- key these are, proven by brx_proven_account: its number as stored, its
-- level and its administrator number (0 for none); no row otherwise. An
-- upload proves the account once per question; a session key is cheap to
-- prove, but the slow hash of a password would dominate, so a proven password
-- is remembered for the rest of the database session: a fast salted digest of
-- the password beside the stored hash it was proven against, in a temporary
-- table that belongs to the functions' owner (the login role can neither read
-- nor write it) and goes with the session. A changed password changes the
-- stored hash and so voids the proof.
CREATE FUNCTION brx_paper_account(登录名 text, 口令 text)
RETURNS TABLE (用户号 varchar, 信誉度 smallint, 管理员 smallint)
LANGUAGE plpgsql VOLATILE SET search_path = public, pg_temp AS $$
#variable_conflict use_column
DECLARE
  proofs regclass := to_regclass('pg_temp.brx_proven_passwords');
  proven record;
BEGIN
  RETURN QUERY SELECT * FROM brx_session_account(登录名, 口令);
  IF FOUND THEN
    RETURN;
  END IF;
  IF proofs IS NOT NULL THEN
    IF (SELECT pg_get_userbyid(c.relowner) FROM pg_class c WHERE c.oid = proofs) <> current_user THEN
      RAISE EXCEPTION 'brx_proven_passwords is not the functions'' own table';
    END IF;
    RETURN QUERY
    SELECT s.*
    FROM 用户表 u JOIN pg_temp.brx_proven_passwords p ON p.用户号 = u.用户号 AND p.密码 = u.密码,
         brx_account_standing(u.用户号) s
    WHERE lower(u.用户号) = lower(登录名) AND p.摘要 = sha256(p.盐 || convert_to(口令, 'UTF8'));
    IF FOUND THEN
      RETURN;
    END IF;
  END IF;
  SELECT * INTO proven FROM brx_password_account(登录名, 口令);
  IF NOT FOUND THEN
    RETURN;
  END IF;
  IF proofs IS NULL THEN
    CREATE TEMPORARY TABLE brx_proven_passwords (
      用户号 varchar(8) PRIMARY KEY, 密码 text NOT NULL, 盐 bytea NOT NULL, 摘要 bytea NOT NULL);
  END IF;
  DELETE FROM pg_temp.brx_proven_passwords p WHERE p.用户号 = proven.用户号;
  INSERT INTO pg_temp.brx_proven_passwords (用户号, 密码, 盐, 摘要)
  SELECT u.用户号, u.密码, s.salt, sha256(s.salt || convert_to(口令, 'UTF8'))
  FROM 用户表 u, (SELECT gen_random_bytes(16) AS salt) s
  WHERE u.用户号 = proven.用户号;
  RETURN QUERY SELECT proven.用户号, proven.信誉度, proven.管理员;
END
$$;

-- True when the account may change the paper on the server: the paper exists,
-- is not frozen (a mark above 7) and is the account's own, or the account is
-- an administrator account or has level 8 or more.
CREATE FUNCTION brx_paper_writable(用户 text, 级别 smallint, 管理员 smallint, 试卷 text) RETURNS boolean
LANGUAGE plpgsql STABLE SET search_path = public, pg_temp AS $$
BEGIN
  -- plpgsql keeps the plan for the session; an SQL function would plan anew per call.
  RETURN EXISTS (SELECT 1 FROM 试卷库 p
                 WHERE p.编号 = 试卷 AND p.信誉度 <= 7
                   AND (lower(p.用户号) = lower(用户) OR 级别 >= 8 OR 管理员 > 0));
END
$$;

-- Stores one paper row. 0 refused, 20 questions or fewer; 1 refused: unknown
-- user, wrong password, a frozen paper, or someone else's paper for a user
-- below level 8 who is no administrator account; 2 the existing row updated (owner, mark, price, auditor,
-- audit date and 下载数 kept); 3 a new row added, unaudited (a mark of at
-- most 4) and free. The row's question counts are then recounted from the
-- questions the server holds: the questions follow in later calls, which
-- recount again, and an upload that stops part-way leaves no count that
-- claims questions the server does not have. Values go whole: a value too
-- long for its column fails the call.
CREATE FUNCTION ShangChuan_ShiJuan(
  My用户号 varchar, My密码 varchar,
  SJ编号 varchar, SJ名称 varchar, SJ用户号 varchar, SJ父关联 varchar,
  SJ位置 varchar, SJ阶段 varchar, SJ类别 varchar, SJ性质 varchar, SJ难度 varchar,
  SJ备注 varchar, SJ位关联 varchar,
  SJ总题数 integer, SJ知识题数 integer, SJ判断题数 integer, SJ单选题数 integer, SJ多选题数 integer,
  SJ填空题数 integer, SJ解答题数 integer, SJ未审题数 integer, SJ图片题数 integer,
  SJ修改否 boolean, SJ信誉度 smallint, SJ虚拟金 smallint, SJ上传数 bigint, SJ下载数 bigint)
RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  u record;
  p 试卷库%ROWTYPE;
BEGIN
  IF coalesce(SJ总题数, 0) <= 20 THEN
    RETURN 0;
  END IF;
  SELECT * INTO u FROM brx_paper_account(My用户号, My密码);
  IF NOT FOUND THEN
    RETURN 1;
  END IF;
  -- The rights first, so that nobody holds a row he may not change; again
  -- once it is held, in case its mark or owner changed meanwhile.
  IF EXISTS (SELECT 1 FROM 试卷库 WHERE 编号 = SJ编号) THEN
    IF NOT brx_paper_writable(u.用户号, u.信誉度, u.管理员, SJ编号) THEN
      RETURN 1;
    END IF;
    SELECT * INTO p FROM 试卷库 WHERE 编号 = SJ编号 FOR UPDATE;
    IF NOT FOUND OR NOT brx_paper_writable(u.用户号, u.信誉度, u.管理员, SJ编号) THEN
      RETURN 1;
    END IF;
    UPDATE 试卷库 SET
      名称 = coalesce(SJ名称, ''), 父关联 = coalesce(SJ父关联, ''),
      位置 = coalesce(SJ位置, ''), 阶段 = coalesce(SJ阶段, ''), 类别 = coalesce(SJ类别, ''),
      性质 = coalesce(SJ性质, ''), 难度 = coalesce(SJ难度, ''),
      备注 = coalesce(SJ备注, ''), 位关联 = coalesce(SJ位关联, ''),
      总题数 = SJ总题数, 知识题数 = coalesce(SJ知识题数, 0), 判断题数 = coalesce(SJ判断题数, 0),
      单选题数 = coalesce(SJ单选题数, 0), 多选题数 = coalesce(SJ多选题数, 0), 填空题数 = coalesce(SJ填空题数, 0),
      解答题数 = coalesce(SJ解答题数, 0), 未审题数 = coalesce(SJ未审题数, 0), 图片题数 = coalesce(SJ图片题数, 0),
      修改否 = CASE WHEN SJ修改否 THEN 1 ELSE 0 END,
      上传数 = coalesce(SJ上传数, p.上传数 + 1),
      修改日期 = localtimestamp(0)
    WHERE 编号 = SJ编号;
    PERFORM TongJi_ShiJuan(SJ编号);
    RETURN 2;
  END IF;
  IF lower(coalesce(SJ用户号, '')) <> lower(u.用户号) AND u.信誉度 < 8 AND u.管理员 = 0 THEN
    RETURN 1;
  END IF;
  INSERT INTO 试卷库 (编号, 名称, 用户号, 父关联, 位置, 阶段, 类别, 性质, 难度, 备注, 位关联,
      总题数, 知识题数, 判断题数, 单选题数, 多选题数, 填空题数, 解答题数, 未审题数, 图片题数,
      修改否, 信誉度, 虚拟金, 上传数, 下载数)
  VALUES (SJ编号, coalesce(SJ名称, ''), coalesce(SJ用户号, ''), coalesce(SJ父关联, ''),
      coalesce(SJ位置, ''), coalesce(SJ阶段, ''), coalesce(SJ类别, ''), coalesce(SJ性质, ''), coalesce(SJ难度, ''),
      coalesce(SJ备注, ''), coalesce(SJ位关联, ''),
      SJ总题数, coalesce(SJ知识题数, 0), coalesce(SJ判断题数, 0), coalesce(SJ单选题数, 0), coalesce(SJ多选题数, 0),
      coalesce(SJ填空题数, 0), coalesce(SJ解答题数, 0), coalesce(SJ未审题数, 0), coalesce(SJ图片题数, 0),
      CASE WHEN SJ修改否 THEN 1 ELSE 0 END,
      least(coalesce(SJ信誉度, 0), 4),
      0,
      coalesce(SJ上传数, 1), 0);
  PERFORM TongJi_ShiJuan(SJ编号);
  RETURN 3;
END
$$;

-- What handing out the paper 试卷 to the account 用户 (its number as stored
-- and its level) costs: 0 for a free paper or the owner, 1 for a repeated
-- download (XzCs 1) of a paper the server granted the account before, the
-- price otherwise (also for a paper the installation holds that this account
-- never downloaded). NULL when it is refused: a missing paper, or someone
-- else's unaudited paper (a mark of 4 or less) for a level below 7.
CREATE FUNCTION brx_download_price(用户 text, 级别 smallint, 试卷 text, XzCs smallint) RETURNS integer
LANGUAGE sql STABLE SET search_path = public, pg_temp AS $$
  SELECT CASE WHEN p.信誉度 <= 4 AND lower(p.用户号) <> lower(用户) AND 级别 < 7 THEN NULL
              WHEN p.虚拟金 <= 0 OR lower(p.用户号) = lower(用户) THEN 0
              WHEN XzCs = 1 AND EXISTS (SELECT 1 FROM brx_download_grants g
                                        WHERE g.用户号 = 用户 AND g.试卷号 = p.编号) THEN 1
              ELSE p.虚拟金::integer END
  FROM 试卷库 p WHERE p.编号 = 试卷
$$;

-- What XiaZai_ShiJuan would charge the account for the paper now (the price
-- the download names to the user before he agrees); -1 when it would refuse
-- for any reason but the balance.
CREATE FUNCTION brx_download_charge(MyUser varchar, MyMiMa varchar, SjId varchar, XzCs smallint)
RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  a record;
BEGIN
  SELECT * INTO a FROM brx_paper_account(MyUser, MyMiMa);
  IF NOT FOUND THEN
    RETURN -1;
  END IF;
  RETURN coalesce(brx_download_price(a.用户号, a.信誉度, SjId, XzCs), -1);
END
$$;

-- Hands out one paper: exactly one row, the paper's row or a refusal row
-- whose 编号 is '-1'. Refused: an unknown user or wrong password, a missing
-- paper, someone else's unaudited paper (a mark of 4 or less) for a user below
-- level 7, a charge (brx_download_price) above what the user agreed to pay
-- (同意扣减: the charge the client named to him; nothing when NULL) or above
-- his balance. The charge is deducted, the download counted and the grant
-- recorded in this same call.
CREATE FUNCTION XiaZai_ShiJuan(MyUser varchar, MyMiMa varchar, SjId varchar, XzCs smallint, 同意扣减 integer)
RETURNS SETOF 试卷库
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  a record;
  u 用户表%ROWTYPE;
  p 试卷库%ROWTYPE;
  refusal 试卷库%ROWTYPE;
  charge integer;
BEGIN
  refusal.编号 := '-1';
  SELECT * INTO a FROM brx_paper_account(MyUser, MyMiMa);
  IF NOT FOUND THEN
    RETURN NEXT refusal;
    RETURN;
  END IF;
  SELECT * INTO u FROM 用户表 WHERE 用户号 = a.用户号 FOR UPDATE;
  SELECT * INTO p FROM 试卷库 WHERE 编号 = SjId FOR UPDATE;
  charge := brx_download_price(u.用户号, u.信誉度, SjId, XzCs);
  IF charge IS NULL OR charge > coalesce(同意扣减, 0) OR u.虚拟金 < charge THEN
    RETURN NEXT refusal;
    RETURN;
  END IF;
  IF charge > 0 THEN
    UPDATE 用户表 SET 虚拟金 = 虚拟金 - charge WHERE 用户号 = u.用户号;
  END IF;
  UPDATE 试卷库 SET 下载数 = 下载数 + 1 WHERE 编号 = p.编号 RETURNING * INTO p;
  INSERT INTO brx_download_grants (用户号, 试卷号) VALUES (u.用户号, p.编号)
  ON CONFLICT (用户号, 试卷号) DO UPDATE SET 授权时间 = localtimestamp(0);
  RETURN NEXT p;
END
$$;

-- Recounts one paper from its questions on the server, by the rules of the
-- local recount; the new 总题数, or -1 when there is no such paper. The
-- counts follow from the stored questions alone, so anybody may ask for it;
-- and so that nobody can hold a paper's row by it, the row is written only
-- when its counts differ from its questions and no other transaction holds
-- it (else the count is given and nothing written).
CREATE FUNCTION TongJi_ShiJuan(SjId varchar) RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  c record;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM 试卷库 p WHERE p.编号 = SjId) THEN
    RETURN -1;
  END IF;
  SELECT count(*)::integer AS n,
         count(*) FILTER (WHERE q.性质 = '0')::integer AS g0,
         count(*) FILTER (WHERE q.性质 = '1')::integer AS g1,
         count(*) FILTER (WHERE q.性质 IN ('2', '3', '4', '5', '6', '7'))::integer AS g2,
         count(*) FILTER (WHERE q.性质 IN ('8', '9', '10', '11', '12', '13'))::integer AS g3,
         count(*) FILTER (WHERE q.性质 = '14')::integer AS g4,
         count(*) FILTER (WHERE q.性质 = '15')::integer AS g5,
         count(*) FILTER (WHERE q.信誉度 < 5)::integer AS unaudited,
         count(*) FILTER (WHERE coalesce(q.图片, '') <> '' OR coalesce(q.图片2, '') <> '')::integer AS pictures
  INTO c
  FROM 总题库 q WHERE q.试卷号 = SjId;
  PERFORM 1 FROM 试卷库 p
  WHERE p.编号 = SjId
    AND (p.总题数, p.知识题数, p.判断题数, p.单选题数, p.多选题数, p.填空题数, p.解答题数, p.未审题数, p.图片题数)
        IS DISTINCT FROM (c.n, c.g0, c.g1, c.g2, c.g3, c.g4, c.g5, c.unaudited, c.pictures)
  FOR UPDATE SKIP LOCKED;
  IF FOUND THEN
    UPDATE 试卷库 SET (总题数, 知识题数, 判断题数, 单选题数, 多选题数, 填空题数, 解答题数, 未审题数, 图片题数) =
      (c.n, c.g0, c.g1, c.g2, c.g3, c.g4, c.g5, c.unaudited, c.pictures)
    WHERE 编号 = SjId;
  END IF;
  RETURN c.n;
END
$$;

-- The questions of a paper, every column, for a download the server granted
-- the user within the last hour; refused otherwise.
CREATE FUNCTION brx_paper_questions(登录名 text, 口令 text, 试卷 text) RETURNS SETOF 总题库
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  IF NOT EXISTS (
       SELECT 1 FROM brx_paper_account(登录名, 口令) u JOIN brx_download_grants g ON g.用户号 = u.用户号
       WHERE g.试卷号 = 试卷 AND g.授权时间 > localtimestamp(0) - interval '1 hour') THEN
    RAISE EXCEPTION 'no download of paper % was granted to this user', 试卷
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  RETURN QUERY SELECT * FROM 总题库 q WHERE q.试卷号 = 试卷;
END
$$;

-- One question of an upload as the client sends it.
CREATE TYPE brx_uploaded_question AS (
  发表号 varchar, 用户号 varchar, 表情号 text, 信誉度 integer, 发表日期 timestamp, 修改日期 timestamp,
  位置 varchar, 阶段 varchar, 类别 varchar, 性质 varchar, 难度 varchar,
  试卷号 varchar, 排序 integer, 近关联 text, 问题 text, 问TXT varchar,
  图片 varchar, 位图 bytea, 选A text, 选B text, 选C text, 选D text, 选E text,
  答案 varchar, 图片2 varchar, 位图2 bytea, 解答 text,
  答题秒数 integer, 修改数 integer, 得分数 real);

-- Stores one question of an upload for the proven account: 1 added, 0
-- updated; refused with an error. Its paper must be one the user may change
-- (brx_paper_writable), and so must the paper a stored question belongs to
-- now, when the upload moves it (a question whose paper is gone may be moved
-- by its author, an administrator account or from level 8). A mark below 4
-- arrives with 4 added. A new row starts with 上传数 1 and 下载数 0; an
-- update raises 上传数 and keeps the answer statistics, the ratings, the
-- auditor, the audit date and the price. `moved_from` is the paper the
-- question left, NULL when it stayed or is new.
CREATE FUNCTION brx_store_question(用户 varchar, 级别 smallint, 管理员 smallint, q brx_uploaded_question,
                                   OUT 结果 integer, OUT moved_from varchar)
LANGUAGE plpgsql VOLATILE SET search_path = public, pg_temp AS $$
DECLARE
  stored record;
  mark integer := CASE WHEN q.信誉度 < 4 THEN q.信誉度 + 4 ELSE q.信誉度 END;
BEGIN
  IF NOT brx_paper_writable(用户, 级别, 管理员, q.试卷号) THEN
    RAISE EXCEPTION 'this user may not change paper %', q.试卷号 USING ERRCODE = 'insufficient_privilege';
  END IF;
  SELECT t.试卷号, t.用户号 INTO stored FROM 总题库 t WHERE t.发表号 = q.发表号 FOR UPDATE;
  IF NOT FOUND THEN
    INSERT INTO 总题库 (发表号, 上传数, 下载数, 用户号, 表情号, 信誉度, 发表日期, 修改日期, 位置, 阶段, 类别,
        性质, 难度, 试卷号, 排序, 近关联, 问题, 问TXT, 图片, 位图, 选A, 选B, 选C, 选D, 选E, 答案, 图片2, 位图2,
        解答, 答题秒数, 修改数, 得分数)
    VALUES (q.发表号, 1, 0, q.用户号, q.表情号, mark, q.发表日期, q.修改日期, q.位置, q.阶段, q.类别,
        q.性质, q.难度, q.试卷号, q.排序, q.近关联, q.问题, q.问TXT, q.图片, q.位图, q.选A, q.选B, q.选C, q.选D,
        q.选E, q.答案, q.图片2, q.位图2, q.解答, q.答题秒数, q.修改数, q.得分数);
    结果 := 1;
    RETURN;
  END IF;
  IF stored.试卷号 IS DISTINCT FROM q.试卷号 THEN
    IF NOT (brx_paper_writable(用户, 级别, 管理员, stored.试卷号)
            OR (NOT EXISTS (SELECT 1 FROM 试卷库 p WHERE p.编号 = stored.试卷号)
                AND (lower(stored.用户号) = lower(用户) OR 级别 >= 8 OR 管理员 > 0))) THEN
      RAISE EXCEPTION 'this user may not move question % from paper %', q.发表号, stored.试卷号
        USING ERRCODE = 'insufficient_privilege';
    END IF;
    moved_from := stored.试卷号;
  END IF;
  UPDATE 总题库 SET 上传数 = 上传数 + 1,
      用户号 = q.用户号, 表情号 = q.表情号, 信誉度 = mark, 发表日期 = q.发表日期, 修改日期 = q.修改日期,
      位置 = q.位置, 阶段 = q.阶段, 类别 = q.类别, 性质 = q.性质, 难度 = q.难度, 试卷号 = q.试卷号,
      排序 = q.排序, 近关联 = q.近关联, 问题 = q.问题, 问TXT = q.问TXT, 图片 = q.图片, 位图 = q.位图,
      选A = q.选A, 选B = q.选B, 选C = q.选C, 选D = q.选D, 选E = q.选E, 答案 = q.答案, 图片2 = q.图片2,
      位图2 = q.位图2, 解答 = q.解答, 答题秒数 = q.答题秒数, 修改数 = q.修改数, 得分数 = q.得分数
  WHERE 发表号 = q.发表号;
  结果 := 0;
END
$$;

-- Stores the questions of an upload in their order, the password proven
-- once for the call: one row for each question handled, 结果 1 added or 0
-- updated (brx_store_question). The first question that is refused or
-- fails (a value too long for its column, too) gives 结果 -2 with the reason
-- and changes nothing; the questions after it are not handled, those before
-- it stay stored. A wrong user or password refuses the first question. Then
-- every paper a stored question went to or left is recounted, so that the
-- server's counts are those of the questions it holds also when an upload
-- stops part-way.
CREATE FUNCTION brx_upload_questions(登录名 text, 口令 text, 试题 brx_uploaded_question[])
RETURNS TABLE (结果 integer, 原因 text)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  u record;
  q brx_uploaded_question;
  stored record;
  papers varchar[] := '{}';
  paper varchar;
BEGIN
  SELECT * INTO u FROM brx_paper_account(登录名, 口令);
  IF NOT FOUND THEN
    IF cardinality(试题) > 0 THEN
      结果 := -2;
      原因 := 'unknown user or wrong password';
      RETURN NEXT;
    END IF;
    RETURN;
  END IF;
  FOREACH q IN ARRAY coalesce(试题, '{}') LOOP
    BEGIN
      SELECT * INTO stored FROM brx_store_question(u.用户号, u.信誉度, u.管理员, q);
      结果 := stored.结果;
      原因 := NULL;
      papers := papers || q.试卷号 || stored.moved_from;
    EXCEPTION WHEN OTHERS THEN
      结果 := -2;
      原因 := SQLERRM;
    END;
    RETURN NEXT;
    EXIT WHEN 结果 = -2;
  END LOOP;
  FOR paper IN SELECT DISTINCT p FROM unnest(papers) p WHERE p IS NOT NULL LOOP
    PERFORM TongJi_ShiJuan(paper);
  END LOOP;
END
$$;

-- The administration of a remote paper, each action one call:
--   audit   level 7: the questions, then the paper, marked 7 (the paper's
--           未审题数 0), stamped with 时间 and the auditor; then the recount,
--           whose result is the call's result
--   error   level 7: the paper alone marked 4, 未审题数 0, stamped; 0
--   mark    level 8: the paper, then its questions, marked with 数值 clamped
--           to 0..9 (a level-8 user always writes 8), stamped; the mark
--   price   level 9: the paper alone priced 数值 clamped to 0..9, marked 9,
--           未审题数 0; the price
--   delete  level 9: the questions, then the paper; 0
-- A wrong password or a level below the action's is refused with an error.
CREATE FUNCTION brx_paper_admin(登录名 text, 口令 text, 试卷 text, 操作 text, 数值 integer, 时间 timestamp)
RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  u record;
  needed integer := CASE 操作 WHEN 'audit' THEN 7 WHEN 'error' THEN 7 WHEN 'mark' THEN 8
                             WHEN 'price' THEN 9 WHEN 'delete' THEN 9 END;
  v integer := least(greatest(coalesce(数值, 0), 0), 9);
BEGIN
  IF needed IS NULL THEN
    RAISE EXCEPTION 'unknown paper action %', 操作;
  END IF;
  SELECT * INTO u FROM brx_paper_account(登录名, 口令);
  IF NOT FOUND OR u.信誉度 < needed THEN
    RAISE EXCEPTION 'this user may not % papers', 操作 USING ERRCODE = 'insufficient_privilege';
  END IF;
  CASE 操作
  WHEN 'audit' THEN
    UPDATE 总题库 SET 信誉度 = 7, 审核日期 = 时间, 审核员 = u.用户号 WHERE 试卷号 = 试卷;
    UPDATE 试卷库 SET 未审题数 = 0, 信誉度 = 7, 审核日期 = 时间, 审核员 = u.用户号 WHERE 编号 = 试卷;
    RETURN TongJi_ShiJuan(试卷);
  WHEN 'error' THEN
    UPDATE 试卷库 SET 未审题数 = 0, 信誉度 = 4, 审核日期 = 时间, 审核员 = u.用户号 WHERE 编号 = 试卷;
    RETURN 0;
  WHEN 'mark' THEN
    IF u.信誉度 < 9 THEN
      v := 8;
    END IF;
    UPDATE 试卷库 SET 信誉度 = v, 审核日期 = 时间, 审核员 = u.用户号 WHERE 编号 = 试卷;
    UPDATE 总题库 SET 信誉度 = v, 审核日期 = 时间, 审核员 = u.用户号 WHERE 试卷号 = 试卷;
    RETURN v;
  WHEN 'price' THEN
    UPDATE 试卷库 SET 未审题数 = 0, 信誉度 = 9, 虚拟金 = v WHERE 编号 = 试卷;
    RETURN v;
  ELSE
    DELETE FROM 总题库 WHERE 试卷号 = 试卷;
    DELETE FROM 试卷库 WHERE 编号 = 试卷;
    DELETE FROM brx_download_grants WHERE 试卷号 = 试卷;
    RETURN 0;
  END CASE;
END
$$;

-- Rights of the login role -----------------------------------------------------

REVOKE ALL ON brx_download_grants FROM PUBLIC, brx;

-- Papers and questions change only through the functions above.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON 试卷库, 总题库 FROM brx;

-- Every column of 总题库 but the question's content and its right answer: an
-- examinee must not learn the answers of the set he is sitting.
DO $$
DECLARE
  cols text;
BEGIN
  SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum) INTO cols
  FROM pg_attribute
  WHERE attrelid = '总题库'::regclass AND attnum > 0 AND NOT attisdropped
    AND attname NOT IN ('问题', '问txt', '选a', '选b', '选c', '选d', '选e', '答案', '解答', '位图', '位图2');
  EXECUTE 'REVOKE SELECT ON 总题库 FROM brx';
  EXECUTE format('GRANT SELECT (%s) ON 总题库 TO brx', cols);
END
$$;

REVOKE ALL ON FUNCTION brx_paper_account, brx_paper_writable, ShangChuan_ShiJuan, brx_download_price,
    brx_download_charge, XiaZai_ShiJuan, TongJi_ShiJuan, brx_paper_questions, brx_store_question,
    brx_upload_questions, brx_paper_admin FROM PUBLIC;
GRANT EXECUTE ON FUNCTION ShangChuan_ShiJuan, brx_download_charge, XiaZai_ShiJuan, TongJi_ShiJuan,
    brx_paper_questions, brx_upload_questions, brx_paper_admin TO brx;
