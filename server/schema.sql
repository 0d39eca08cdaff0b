-- Central bank BrxTiKu100 (PostgreSQL 15): tables, keys and the defaults the
-- client relies on, plus the seed rows.
--
-- Load into a database created with ENCODING 'UTF8', LC_COLLATE and LC_CTYPE
-- 'C' (server/setup.sh does so), after CREATE EXTENSION pgcrypto.
--
-- Conventions of this file:
--   * Every name is unquoted: PostgreSQL folds its ASCII letters (软件ID is
--     stored as 软件id), and the client writes the names the same way.
--   * Flags are smallint, 1 for true and 0 for false; readers take any
--     non-zero value as true.
--   * Date-times are timestamp(0) without time zone, the server's wall clock.
--   * A column the client reads without a NULL fallback is NOT NULL with a
--     default; the others allow NULL.
--   * No foreign keys: papers, questions, categories and examinees are deleted
--     in the program's own order and may leave references dangling.
--   * Values that come from installations are checked where a wrong one would
--     do harm: marks and prices 0 to 255 (as the local bank keeps them), no
--     negative counts, scores and balances that are finite numbers (NaN would
--     rank first and compare as no balance), and at most a day to answer one
--     question (so a set's minutes cannot overflow).

SET client_min_messages = warning;

-- One question with its two pictures. Same columns as the local bank's but 随机数.
CREATE TABLE 总题库 (
    用户号     varchar(8)       DEFAULT '',
    表情号     text             DEFAULT '100',
    信誉度     integer          DEFAULT 0 CHECK (信誉度 BETWEEN 0 AND 255),
    发表日期   timestamp(0),
    修改日期   timestamp(0),
    位置       varchar(20)      DEFAULT '',
    阶段       varchar(20)      DEFAULT '',
    类别       varchar(20)      DEFAULT '',
    性质       varchar(20)      NOT NULL DEFAULT '',
    难度       varchar(20)      DEFAULT '',
    排序       integer          DEFAULT 0,
    发表号     varchar(20)      PRIMARY KEY,
    试卷号     varchar(20)      DEFAULT '',
    近关联     text             DEFAULT '',
    问题       text,
    问TXT      varchar(250)     DEFAULT '',
    图片       varchar(24)      DEFAULT '',
    位图       bytea            DEFAULT NULL,
    选A        text,
    选B        text,
    选C        text,
    选D        text,
    选E        text,
    答案       varchar(20)      DEFAULT '',
    图片2      varchar(24)      DEFAULT '',
    位图2      bytea            DEFAULT NULL,
    解答       text,
    答题秒数   integer          NOT NULL DEFAULT 30 CHECK (答题秒数 BETWEEN 0 AND 86400),
    修改数     integer          DEFAULT 0,
    答题数     integer          NOT NULL DEFAULT 0,
    答对数     integer          NOT NULL DEFAULT 0,
    得分数     real             NOT NULL DEFAULT 1 CHECK (得分数 > '-Infinity' AND 得分数 < 'Infinity'),
    上传数     integer          NOT NULL DEFAULT 0 CHECK (上传数 >= 0),
    下载数     integer          NOT NULL DEFAULT 0 CHECK (下载数 >= 0),
    评价数     integer          DEFAULT 0,
    评价分     real             DEFAULT 0,
    报错人     text             DEFAULT '',
    报错信息   text             DEFAULT '',
    审核员     text             DEFAULT '',
    审核日期   timestamp(0)     DEFAULT '2010-01-01 00:00:00',
    评金员     text             DEFAULT '',
    虚拟金     integer          DEFAULT 0
);
CREATE INDEX 总题库_试卷号 ON 总题库 (试卷号);

-- One paper. Every column is read without a NULL fallback (list, download,
-- credit look-up), so every column is NOT NULL.
CREATE TABLE 试卷库 (
    排序       integer          NOT NULL DEFAULT 0,
    编号       varchar(20)      PRIMARY KEY,
    名称       varchar(50)      NOT NULL DEFAULT '',
    用户号     varchar(8)       NOT NULL DEFAULT '',
    父关联     varchar(20)      NOT NULL DEFAULT '',
    位置       varchar(20)      NOT NULL DEFAULT '',
    阶段       varchar(20)      NOT NULL DEFAULT '',
    类别       varchar(20)      NOT NULL DEFAULT '',
    性质       varchar(20)      NOT NULL DEFAULT '',
    难度       varchar(20)      NOT NULL DEFAULT '',
    位关联     varchar(20)      NOT NULL DEFAULT '',
    总题数     integer          NOT NULL DEFAULT 0,
    知识题数   integer          NOT NULL DEFAULT 0,
    判断题数   integer          NOT NULL DEFAULT 0,
    单选题数   integer          NOT NULL DEFAULT 0,
    多选题数   integer          NOT NULL DEFAULT 0,
    填空题数   integer          NOT NULL DEFAULT 0,
    解答题数   integer          NOT NULL DEFAULT 0,
    未审题数   integer          NOT NULL DEFAULT 0,
    图片题数   integer          NOT NULL DEFAULT 0,
    修改否     smallint         NOT NULL DEFAULT 0,
    信誉度     smallint         NOT NULL DEFAULT 0 CHECK (信誉度 BETWEEN 0 AND 255),
    虚拟金     smallint         NOT NULL DEFAULT 0 CHECK (虚拟金 BETWEEN 0 AND 255),
    上传数     integer          NOT NULL DEFAULT 0 CHECK (上传数 >= 0),
    下载数     integer          NOT NULL DEFAULT 0 CHECK (下载数 >= 0),
    审核员     varchar(8)       NOT NULL DEFAULT '',
    审核日期   timestamp(0)     NOT NULL DEFAULT '2010-01-01 00:00:00',
    备注       varchar(2000)    NOT NULL DEFAULT '',
    新建日期   timestamp(0)     NOT NULL DEFAULT localtimestamp(0),
    修改日期   timestamp(0)     NOT NULL DEFAULT localtimestamp(0)
);

-- Accounts. They are made by server administration (brx_create_account),
-- never by the client. 密码 holds a salted bcrypt hash; the login role can
-- neither read nor write it (see roles.sql) and checks passwords through the
-- functions in functions.sql.
CREATE TABLE 用户表 (
    用户号     varchar(8)       PRIMARY KEY,
    密码       text             NOT NULL,
    信誉度     smallint         NOT NULL DEFAULT 1,
    位关联     varchar(20)      NOT NULL DEFAULT '',
    位置       varchar(20)      DEFAULT '',
    阶段       varchar(20)      DEFAULT '',
    类别       varchar(20)      DEFAULT '',
    性质       varchar(20)      DEFAULT '',
    难度       varchar(20)      DEFAULT '',
    排序       integer          DEFAULT 99,
    考题数     integer          DEFAULT 120,
    考试分钟   integer          DEFAULT 60,
    已用分钟   integer          DEFAULT 0,
    背景色     smallint         DEFAULT 1,
    试卷号     varchar(20)      DEFAULT '',
    总题号     text             DEFAULT '',
    考题号     text             DEFAULT '',
    虚拟金     double precision NOT NULL DEFAULT 0 CHECK (虚拟金 > '-Infinity' AND 虚拟金 < 'Infinity'),
    积分数     double precision NOT NULL DEFAULT 0 CHECK (积分数 > '-Infinity' AND 积分数 < 'Infinity'),
    加入日期   timestamp(0)     NOT NULL DEFAULT localtimestamp(0),
    登录日期   timestamp(0)     NOT NULL DEFAULT '2010-01-01 00:00:00',
    姓名       varchar(20)      DEFAULT '',
    身份证     varchar(20)      DEFAULT '',
    行业       varchar(10)      DEFAULT '',
    职务       varchar(10)      DEFAULT '',
    邮件       varchar(50)      DEFAULT '',
    QQ号       varchar(20)      DEFAULT '',
    电话       varchar(20)      DEFAULT '',
    手机       varchar(20)      DEFAULT '',
    邮编       varchar(10)      DEFAULT '',
    地址       varchar(100)     DEFAULT '',
    开户行     varchar(50)      DEFAULT '',
    账号       varchar(20)      DEFAULT '',
    说明       varchar(255)     DEFAULT '',
    性别       smallint         DEFAULT 0,
    年份       varchar(4)       DEFAULT '',
    远程否     smallint         DEFAULT 1,
    身份       text             DEFAULT '',
    权限级     integer          DEFAULT 0,
    权力8      integer          DEFAULT 0,
    资金数     double precision DEFAULT 0,
    下载数     integer          DEFAULT 0,
    上传数     integer          DEFAULT 0,
    垃圾数     integer          DEFAULT 0,
    审核数     integer          DEFAULT 0,
    修改日期   timestamp(0),
    知识题数   integer          DEFAULT 0,
    判断题数   integer          DEFAULT 0,
    单选题数   integer          DEFAULT 0,
    多选题数   integer          DEFAULT 0,
    填空题数   integer          DEFAULT 0,
    解答题数   integer          DEFAULT 0,
    总题数     integer          DEFAULT 0
);
-- Typed user numbers are looked up with lower(用户号) = lower($1); at most one
-- account may match.
CREATE UNIQUE INDEX 用户表_用户号_lower ON 用户表 (lower(用户号));

-- The installation's two administrator accounts (AdminAccounts): 序号 1 is
-- the first, 2 the second. server/setup.sh sets them to the installation's
-- settings; the server functions read them, the login role cannot.
CREATE TABLE 管理员表 (
    序号       smallint         PRIMARY KEY CHECK (序号 IN (1, 2)),
    用户号     varchar(8)       NOT NULL
);

-- Configuration: the row 软件ID = 'BrxTiKu100' is the source of the thirteen
-- distributed columns, and of the two versions the server check publishes.
CREATE TABLE 版本表 (
    软件ID     varchar(20)      PRIMARY KEY,
    软件名称   text             NOT NULL DEFAULT '',
    英文名称   text             NOT NULL DEFAULT '',
    版权人     text             NOT NULL DEFAULT '',
    下载次数   integer          NOT NULL DEFAULT 0,
    新版号     real             NOT NULL DEFAULT 1,
    新版日期   timestamp(0)     NOT NULL DEFAULT '2010-01-01 00:00:00',
    新版说明   text             NOT NULL DEFAULT '',
    原版号     real             NOT NULL DEFAULT 1,
    原版日期   timestamp(0)     DEFAULT '2010-01-01 00:00:00',
    原版说明   text             DEFAULT '',
    SQL数据库  text             NOT NULL DEFAULT '',
    SQL串地址  text             NOT NULL DEFAULT '',
    链接域名   text             NOT NULL DEFAULT '',
    链接页面   text             NOT NULL DEFAULT '',
    升级地址   text             NOT NULL DEFAULT '',
    备注       text             NOT NULL DEFAULT '',
    本机分钟   integer          DEFAULT 0,
    本机计数   integer          DEFAULT 0,
    软件显示   text             DEFAULT '',
    英文显示   text             DEFAULT '',
    初用人     text             DEFAULT '',
    初用日期   timestamp(0)     DEFAULT '2010-01-01 00:00:00',
    前次人     text             DEFAULT '',
    前次日期   timestamp(0)     DEFAULT '2010-01-01 00:00:00',
    本次人     text             DEFAULT '',
    本次日期   timestamp(0)     DEFAULT '2010-01-01 00:00:00'
);

-- Online-exam categories, one row per name.
CREATE TABLE 考类表 (
    单位       text             DEFAULT '',
    考类       text             PRIMARY KEY,
    有效日     timestamp(0)     DEFAULT '2010-01-01 00:00:00',
    总题数     integer          DEFAULT 100,
    选择串     text             DEFAULT '',
    条件串     text             DEFAULT '',
    排序串     text             DEFAULT '',
    设置日     timestamp(0)     DEFAULT localtimestamp(0),
    现用否     smallint         DEFAULT 1,
    说明       text             DEFAULT '',
    知识题分   real             DEFAULT 0,
    判断题分   real             DEFAULT 0,
    单选题分   real             DEFAULT 0,
    多选题分   real             DEFAULT 0,
    多选半分   real             DEFAULT 0,
    填空题分   real             DEFAULT 0,
    解答题分   real             DEFAULT 0,
    知识题数   integer          DEFAULT 0,
    判断题数   integer          DEFAULT 0,
    单选题数   integer          DEFAULT 0,
    多选题数   integer          DEFAULT 0,
    填空题数   integer          DEFAULT 0,
    解答题数   integer          DEFAULT 0
);

-- Examinees, one row per examinee and category. The examinee login reads
-- every column and fails on a NULL, so all are NOT NULL.
CREATE TABLE 考生表 (
    主键       integer          GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    考类       text             NOT NULL,
    考试人     text             NOT NULL,
    密码       text             NOT NULL DEFAULT '',
    姓名       varchar(20)      NOT NULL DEFAULT '',
    部门       varchar(20)      NOT NULL DEFAULT '',
    电话       varchar(20)      NOT NULL DEFAULT '',
    设置日     timestamp(0)     NOT NULL DEFAULT '2010-01-01 00:00:00',
    考试日     timestamp(0)     NOT NULL DEFAULT '2000-01-01 00:00:00',
    有效日     timestamp(0)     NOT NULL DEFAULT '2010-01-01 00:00:00',
    考毕否     smallint         NOT NULL DEFAULT 0,
    百分分     real             NOT NULL DEFAULT 0,
    总题分     real             NOT NULL DEFAULT 0,
    登录次数   integer          NOT NULL DEFAULT 0,
    考试分钟   integer          NOT NULL DEFAULT 90,
    已用分钟   integer          NOT NULL DEFAULT 0,
    考类排名   integer          NOT NULL DEFAULT 990000,
    知识题数   integer          NOT NULL DEFAULT 0,
    知识对数   integer          NOT NULL DEFAULT 0,
    判断题数   integer          NOT NULL DEFAULT 0,
    判断对数   integer          NOT NULL DEFAULT 0,
    单选题数   integer          NOT NULL DEFAULT 0,
    单选对数   integer          NOT NULL DEFAULT 0,
    多选题数   integer          NOT NULL DEFAULT 0,
    多选对数   integer          NOT NULL DEFAULT 0,
    填空题数   integer          NOT NULL DEFAULT 0,
    填空对数   integer          NOT NULL DEFAULT 0,
    解答题数   integer          NOT NULL DEFAULT 0,
    解答对数   integer          NOT NULL DEFAULT 0,
    总题数     integer          NOT NULL DEFAULT 100,
    总对数     integer          NOT NULL DEFAULT 0,
    -- A duplicate pair would mix two examinees' results.
    CONSTRAINT 考生表_考类_考试人 UNIQUE (考类, 考试人)
);

-- Online-exam question sets: the rows of one (考类, 考试人) in 顺序号 order.
CREATE TABLE 考题库 (
    主键       integer          GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    考类       text             NOT NULL,
    顺序号     integer          NOT NULL DEFAULT 0,
    考试人     text             NOT NULL,
    发表号     varchar(20)      NOT NULL,
    性质       varchar(20),
    正确答案   varchar(20),
    考试回答   varchar(20),
    答题秒数   integer          CHECK (答题秒数 BETWEEN 0 AND 86400),
    得分数     real             CHECK (得分数 > '-Infinity' AND 得分数 < 'Infinity'),
    考试得分   real             NOT NULL DEFAULT 0,
    考试时间   timestamp(0),
    标记人     text             DEFAULT '',
    附加       text             DEFAULT ''
);
CREATE INDEX 考题库_考类_考试人_顺序号 ON 考题库 (考类, 考试人, 顺序号);

-- The five classification lists. Every installation copies them row by row
-- and fails on a NULL, so they are strict; a duplicate code would duplicate
-- rows of the remote paper list, which joins on 编号.
CREATE TABLE 列位置 (
    排序       integer          NOT NULL DEFAULT 0,
    编号       varchar(20)      PRIMARY KEY,
    名称       text             NOT NULL DEFAULT '',
    英文名     text             NOT NULL DEFAULT '',
    用户号     text             NOT NULL DEFAULT '',
    父关联     varchar(20)      NOT NULL DEFAULT '',
    父计数     integer          NOT NULL DEFAULT 0,
    平计数     integer          NOT NULL DEFAULT 0,
    子计数     integer          NOT NULL DEFAULT 0,
    释义       text             NOT NULL DEFAULT '',
    用否       smallint         NOT NULL DEFAULT 1
);
CREATE TABLE 列阶段 (LIKE 列位置 INCLUDING DEFAULTS INCLUDING CONSTRAINTS, PRIMARY KEY (编号));
CREATE TABLE 列类别 (LIKE 列位置 INCLUDING DEFAULTS INCLUDING CONSTRAINTS, PRIMARY KEY (编号));
CREATE TABLE 列难度 (LIKE 列位置 INCLUDING DEFAULTS INCLUDING CONSTRAINTS, PRIMARY KEY (编号));
CREATE TABLE 列性质 (LIKE 列位置 INCLUDING DEFAULTS INCLUDING CONSTRAINTS,
                     得分 real NOT NULL DEFAULT 0,
                     PRIMARY KEY (编号));

-- Seed rows -----------------------------------------------------------------

-- The installation settings' default administrator accounts.
INSERT INTO 管理员表 (序号, 用户号) VALUES (1, 'brxadmin'), (2, 'brxadm2');

-- 原版号 is the published program version (7.6 for program 7.6.0): raise it
-- when a new program is published. 新版号 is the version of the base
-- parameters (this row and the five lists); a new local bank ships 1.
INSERT INTO 版本表 (软件ID, 新版号, 原版号) VALUES ('BrxTiKu100', 1, 7.6);

-- The same list rows as a new local bank (用否 takes its default, 1).
INSERT INTO 列性质 (排序, 编号, 名称, 英文名, 释义, 得分) VALUES
 (10, '0', '知识', 'Knowledge', '知识条目：只显示选项E（"以上知识已学会了…"），答案固定为E', 0.5),
 (20, '1', '判断', 'True/false', '判断题：选项A"正确"、B"错误"，答案为A或B', 1),
 (30, '2', '单选1', 'Single choice 1', '单选题，A–E五项，单栏排列', 1),
 (40, '3', '单选2', 'Single choice 2', '单选题，A–D四项，两栏排列', 1),
 (50, '4', '单选3', 'Single choice 3', '单选题，A–E五项，大图居左，对错动画在题目一侧', 1),
 (60, '5', '单选4', 'Single choice 4', '单选题，A–D四项，大图居左，对错动画在题目一侧', 1),
 (70, '6', '单选5', 'Single choice 5', '单选题，A–E五项，大图居左，对错动画在图片一侧', 1),
 (80, '7', '单选6', 'Single choice 6', '单选题，A–D四项，大图居左，对错动画在图片一侧', 1),
 (90, '8', '多选1', 'Multiple choice 1', '多选题，A–E五项，单栏排列', 2),
 (100, '9', '多选2', 'Multiple choice 2', '多选题，A–D四项，两栏排列', 2),
 (110, '10', '多选3', 'Multiple choice 3', '多选题，A–E五项，大图居左，对错动画在题目一侧', 2),
 (120, '11', '多选4', 'Multiple choice 4', '多选题，A–D四项，大图居左，对错动画在题目一侧', 2),
 (130, '12', '多选5', 'Multiple choice 5', '多选题，A–E五项，大图居左，对错动画在图片一侧', 2),
 (140, '13', '多选6', 'Multiple choice 6', '多选题，A–D四项，大图居左，对错动画在图片一侧', 2),
 (150, '14', '填空', 'Fill-in', '填空题：键入答案（至多20字），须与标准答案完全一致', 2),
 (160, '15', '解答', 'Free answer', '解答题：键入答案（至多20字），须与标准答案完全一致', 5);

INSERT INTO 列位置 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES
 (10, '10', '全国', 'Nationwide', '', 7),
 (20, '1001', '华北', 'North', '10', 0),
 (30, '1002', '东北', 'Northeast', '10', 0),
 (40, '1003', '华东', 'East', '10', 0),
 (50, '1004', '华中', 'Central', '10', 0),
 (60, '1005', '华南', 'South', '10', 0),
 (70, '1006', '西南', 'Southwest', '10', 0),
 (80, '1007', '西北', 'Northwest', '10', 0);

INSERT INTO 列阶段 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES
 (10, '10', '小学', 'Primary school', '', 0),
 (20, '20', '初中', 'Junior secondary', '', 0),
 (30, '30', '高中', 'Senior secondary', '', 0),
 (40, '40', '大学', 'University', '', 0),
 (50, '50', '职业培训', 'Vocational training', '', 3),
 (60, '5001', '初级', 'Entry level', '50', 0),
 (70, '5002', '中级', 'Intermediate level', '50', 0),
 (80, '5003', '高级', 'Advanced level', '50', 0),
 (90, '60', '其他', 'Other', '', 0);

INSERT INTO 列类别 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES
 (10, '10', '综合', 'General', '', 0),
 (20, '20', '信息技术', 'Information technology', '', 2),
 (30, '2001', '计算机基础', 'Computer basics', '20', 0),
 (40, '2002', '程序设计', 'Programming', '20', 0),
 (50, '30', '财会金融', 'Finance and accounting', '', 0),
 (60, '40', '医药卫生', 'Health care', '', 0),
 (70, '50', '建筑工程', 'Construction', '', 0),
 (80, '60', '安全生产', 'Work safety', '', 0),
 (90, '70', '法律法规', 'Law and regulations', '', 0),
 (100, '80', '语言文字', 'Languages', '', 0);

INSERT INTO 列难度 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES
 (10, '1', '容易', 'Easy', '', 0),
 (20, '2', '较易', 'Fairly easy', '', 0),
 (30, '3', '中等', 'Medium', '', 0),
 (40, '4', '较难', 'Fairly hard', '', 0),
 (50, '5', '困难', 'Hard', '', 0);
