-- The remote profile pages: a user reads and edits his own row of 用户表.
-- Load after functions.sql (brx_proven_account) and roles.sql.
--
-- The login role reads none of the personal columns and writes no column of
-- 用户表 (it would lock rows with it), so both pages read and save through
-- these functions, which prove the account by its number and password
-- (brx_proven_account) and touch that account's row only.

SET client_min_messages = warning;

-- The account's row as the two profile pages show it, the personal columns
-- among them; an error when the number and password are not an account's.
CREATE FUNCTION brx_profile(登录名 text, 口令 text)
RETURNS TABLE (用户号 varchar, 位关联 varchar, 姓名 varchar, 性别 smallint, 年份 varchar, 身份证 varchar,
               行业 varchar, 职务 varchar, 邮件 varchar, QQ号 varchar, 电话 varchar, 手机 varchar,
               邮编 varchar, 地址 varchar, 开户行 varchar, 账号 varchar, 说明 varchar,
               远程否 smallint, 身份 text, 位置 varchar, 阶段 varchar, 类别 varchar, 性质 varchar,
               难度 varchar, 权限级 integer, 信誉度 smallint, 权力8 integer, 资金数 double precision,
               虚拟金 double precision, 积分数 double precision, 下载数 integer, 上传数 integer,
               垃圾数 integer, 审核数 integer, 加入日期 timestamp(0), 修改日期 timestamp(0),
               登录日期 timestamp(0), 考题数 integer, 考试分钟 integer, 知识题数 integer,
               判断题数 integer, 单选题数 integer, 多选题数 integer, 填空题数 integer, 解答题数 integer,
               总题数 integer, 已用分钟 integer, 总题号 text, 考题号 text, 试卷号 varchar)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  target 用户表.用户号%TYPE;
BEGIN
  SELECT a.用户号 INTO target FROM brx_proven_account(登录名, 口令) a;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'the user number or the password is wrong' USING ERRCODE = 'insufficient_privilege';
  END IF;
  RETURN QUERY
  SELECT u.用户号, u.位关联, u.姓名, u.性别, u.年份, u.身份证, u.行业, u.职务, u.邮件, u.QQ号, u.电话, u.手机,
         u.邮编, u.地址, u.开户行, u.账号, u.说明, u.远程否, u.身份, u.位置, u.阶段, u.类别, u.性质, u.难度,
         u.权限级, u.信誉度, u.权力8, u.资金数, u.虚拟金, u.积分数, u.下载数, u.上传数, u.垃圾数, u.审核数,
         u.加入日期, u.修改日期, u.登录日期, u.考题数, u.考试分钟, u.知识题数, u.判断题数, u.单选题数,
         u.多选题数, u.填空题数, u.解答题数, u.总题数, u.已用分钟, u.总题号, u.考题号, u.试卷号
  FROM 用户表 u WHERE u.用户号 = target;
END
$$;

-- Writes the columns named in 改动 (a JSON object of column name and value,
-- names in any ASCII letter case) into the account's row, and no other
-- column, so what another session changed meanwhile in the others stays.
-- Only the columns the profile pages edit may be named: the first page's
-- real-life data, the second page's default codes, mock-test minutes (at
-- least 15) and question counts (at least 0). An error, with nothing
-- written, for a wrong number or password, another column, or a value its
-- column does not take.
CREATE FUNCTION brx_profile_save(登录名 text, 口令 text, 改动 jsonb) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  ProfileColumns constant text[] := ARRAY[
    '位关联', '姓名', '性别', '年份', '身份证', '行业', '职务', '邮件', 'qq号', '电话', '手机',
    '邮编', '地址', '开户行', '账号', '说明',
    '位置', '阶段', '类别', '性质', '难度', '考试分钟',
    '知识题数', '判断题数', '单选题数', '多选题数', '填空题数', '解答题数', '总题数'];
  target 用户表.用户号%TYPE;
  c jsonb;
  other text;
BEGIN
  SELECT a.用户号 INTO target FROM brx_proven_account(登录名, 口令) a;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'the user number or the password is wrong' USING ERRCODE = 'insufficient_privilege';
  END IF;
  IF jsonb_typeof(改动) IS DISTINCT FROM 'object' THEN
    RAISE EXCEPTION 'the changes are not a JSON object';
  END IF;
  SELECT coalesce(jsonb_object_agg(lower(e.key), e.value), '{}') INTO c FROM jsonb_each(改动) e;
  SELECT min(k) INTO other FROM jsonb_object_keys(c) k WHERE k <> ALL (ProfileColumns);
  IF other IS NOT NULL THEN
    RAISE EXCEPTION 'the profile pages do not change the column %', other USING ERRCODE = 'insufficient_privilege';
  END IF;
  IF c = '{}' THEN
    RETURN;
  END IF;
  UPDATE 用户表 u SET
    位关联 = CASE WHEN c ? '位关联' THEN r.位关联 ELSE u.位关联 END,
    姓名 = CASE WHEN c ? '姓名' THEN r.姓名 ELSE u.姓名 END,
    性别 = CASE WHEN c ? '性别' THEN r.性别 ELSE u.性别 END,
    年份 = CASE WHEN c ? '年份' THEN r.年份 ELSE u.年份 END,
    身份证 = CASE WHEN c ? '身份证' THEN r.身份证 ELSE u.身份证 END,
    行业 = CASE WHEN c ? '行业' THEN r.行业 ELSE u.行业 END,
    职务 = CASE WHEN c ? '职务' THEN r.职务 ELSE u.职务 END,
    邮件 = CASE WHEN c ? '邮件' THEN r.邮件 ELSE u.邮件 END,
    QQ号 = CASE WHEN c ? 'qq号' THEN r.QQ号 ELSE u.QQ号 END,
    电话 = CASE WHEN c ? '电话' THEN r.电话 ELSE u.电话 END,
    手机 = CASE WHEN c ? '手机' THEN r.手机 ELSE u.手机 END,
    邮编 = CASE WHEN c ? '邮编' THEN r.邮编 ELSE u.邮编 END,
    地址 = CASE WHEN c ? '地址' THEN r.地址 ELSE u.地址 END,
    开户行 = CASE WHEN c ? '开户行' THEN r.开户行 ELSE u.开户行 END,
    账号 = CASE WHEN c ? '账号' THEN r.账号 ELSE u.账号 END,
    说明 = CASE WHEN c ? '说明' THEN r.说明 ELSE u.说明 END,
    位置 = CASE WHEN c ? '位置' THEN r.位置 ELSE u.位置 END,
    阶段 = CASE WHEN c ? '阶段' THEN r.阶段 ELSE u.阶段 END,
    类别 = CASE WHEN c ? '类别' THEN r.类别 ELSE u.类别 END,
    性质 = CASE WHEN c ? '性质' THEN r.性质 ELSE u.性质 END,
    难度 = CASE WHEN c ? '难度' THEN r.难度 ELSE u.难度 END,
    考试分钟 = CASE WHEN c ? '考试分钟' THEN greatest(r.考试分钟, 15) ELSE u.考试分钟 END,
    知识题数 = CASE WHEN c ? '知识题数' THEN greatest(r.知识题数, 0) ELSE u.知识题数 END,
    判断题数 = CASE WHEN c ? '判断题数' THEN greatest(r.判断题数, 0) ELSE u.判断题数 END,
    单选题数 = CASE WHEN c ? '单选题数' THEN greatest(r.单选题数, 0) ELSE u.单选题数 END,
    多选题数 = CASE WHEN c ? '多选题数' THEN greatest(r.多选题数, 0) ELSE u.多选题数 END,
    填空题数 = CASE WHEN c ? '填空题数' THEN greatest(r.填空题数, 0) ELSE u.填空题数 END,
    解答题数 = CASE WHEN c ? '解答题数' THEN greatest(r.解答题数, 0) ELSE u.解答题数 END,
    总题数 = CASE WHEN c ? '总题数' THEN greatest(r.总题数, 0) ELSE u.总题数 END
  FROM jsonb_populate_record(NULL::用户表, c) r
  WHERE u.用户号 = target;
END
$$;

REVOKE ALL ON FUNCTION brx_profile(text, text), brx_profile_save(text, text, jsonb) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION brx_profile(text, text), brx_profile_save(text, text, jsonb) TO brx;
