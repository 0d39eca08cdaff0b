-- Local bank BrxTiKu100.mdb: one encrypted SQLite file per installation.
--
-- Written for the SQLite 3.15 that SQLCipher 3.4 carries: no RETURNING, no
-- UPSERT, no TRUE/FALSE literals, no generated columns.
--
-- Conventions of this file:
--   * Column types are exactly TEXT, INTEGER, REAL or BLOB, so that codes such
--     as '01' and '10' keep TEXT affinity.
--   * A sized text gets CHECK (length(col) <= n); the engine then refuses a
--     longer value as the original's sized fields did.
--   * A date-time is the 19-character text yyyy-MM-dd HH:mm:ss; the CHECK
--     refuses every other form so that stored dates sort and compare as text.
--   * Flags store -1 for true and 0 for false; readers take any non-zero as true.
--   * NULL is allowed everywhere except in the keys; keys are declared NOT NULL
--     because SQLite would otherwise accept a NULL primary key.
--   * No foreign keys: papers, questions and mock tests are deleted in the
--     program's own order and may leave references dangling.

-- The questions, 总题库, are a view over tables of their own: see
-- schema-questions.sql, which the bank maker runs after this file.

-- One paper: a named set of questions.
CREATE TABLE 试卷库 (
    排序       INTEGER DEFAULT 0,
    编号       TEXT    NOT NULL PRIMARY KEY CHECK (length(编号) <= 20),
    名称       TEXT    CHECK (length(名称) <= 50),
    用户号     TEXT    CHECK (length(用户号) <= 8),
    父关联     TEXT    DEFAULT '' CHECK (length(父关联) <= 20),
    位置       TEXT    CHECK (length(位置) <= 20),
    阶段       TEXT    CHECK (length(阶段) <= 20),
    类别       TEXT    CHECK (length(类别) <= 20),
    性质       TEXT    CHECK (length(性质) <= 20),
    难度       TEXT    CHECK (length(难度) <= 20),
    位关联     TEXT    DEFAULT '' CHECK (length(位关联) <= 20),
    总题数     INTEGER DEFAULT 0,
    知识题数   INTEGER DEFAULT 0,
    判断题数   INTEGER DEFAULT 0,
    单选题数   INTEGER DEFAULT 0,
    多选题数   INTEGER DEFAULT 0,
    填空题数   INTEGER DEFAULT 0,
    解答题数   INTEGER DEFAULT 0,
    未审题数   INTEGER DEFAULT 0,
    图片题数   INTEGER DEFAULT 0,
    修改否     INTEGER DEFAULT 0,
    信誉度     INTEGER DEFAULT 0,
    虚拟金     INTEGER DEFAULT 0,
    上传数     INTEGER DEFAULT 0,
    下载数     INTEGER DEFAULT 0,
    审核员     TEXT    DEFAULT '' CHECK (length(审核员) <= 8),
    审核日期   TEXT    DEFAULT '2010-01-01 00:00:00'
                       CHECK (审核日期 IS NULL OR 审核日期 GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
    备注       TEXT    DEFAULT '' CHECK (length(备注) <= 2000),
    新建日期   TEXT    DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))
                       CHECK (新建日期 IS NULL OR 新建日期 GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
    修改日期   TEXT    DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))
                       CHECK (修改日期 IS NULL OR 修改日期 GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]')
);

-- The users of this installation. A row added for a user holds only the
-- account values; every other column stays NULL so that loading the user
-- gives its defaults. Hence no column defaults here.
CREATE TABLE 用户表 (
    用户号     TEXT    NOT NULL PRIMARY KEY COLLATE NOCASE CHECK (length(用户号) <= 8),
    密码       TEXT,
    信誉度     INTEGER,
    位关联     TEXT    CHECK (length(位关联) <= 20),
    位置       TEXT    CHECK (length(位置) <= 20),
    阶段       TEXT    CHECK (length(阶段) <= 20),
    类别       TEXT    CHECK (length(类别) <= 20),
    性质       TEXT    CHECK (length(性质) <= 20),
    难度       TEXT    CHECK (length(难度) <= 20),
    排序       INTEGER,
    考题数     INTEGER,
    考试分钟   INTEGER,
    已用分钟   INTEGER,
    背景色     INTEGER,
    试卷号     TEXT    CHECK (length(试卷号) <= 20),
    总题号     TEXT,
    考题号     TEXT
);

-- One drawn question of a user's mock test; a user's test is the rows whose
-- 考试人 is the user number. 主键 rises in the order of the draw.
CREATE TABLE 考题库 (
    主键       INTEGER PRIMARY KEY AUTOINCREMENT,
    考类       TEXT,
    考试人     TEXT    CHECK (length(考试人) <= 8),
    发表号     TEXT    CHECK (length(发表号) <= 20),
    性质       TEXT    CHECK (length(性质) <= 20),
    正确答案   TEXT    CHECK (length(正确答案) <= 20),
    考试回答   TEXT    CHECK (length(考试回答) <= 20),
    答题秒数   INTEGER,
    得分数     REAL,
    考试得分   REAL,
    考试时间   TEXT    CHECK (考试时间 IS NULL OR 考试时间 GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
    标记人     TEXT,
    附加       TEXT
);
CREATE INDEX 考题库_考试人 ON 考题库 (考试人);

-- Configuration; the program uses the row 软件ID = 'BrxTiKu100'.
CREATE TABLE 版本表 (
    软件ID     TEXT    NOT NULL PRIMARY KEY CHECK (length(软件ID) <= 20),
    软件名称   TEXT    DEFAULT '',
    英文名称   TEXT    DEFAULT '',
    版权人     TEXT    DEFAULT '',
    下载次数   INTEGER DEFAULT 0,
    新版号     REAL    DEFAULT 1,
    新版日期   TEXT    DEFAULT '2010-01-01 00:00:00'
                       CHECK (新版日期 IS NULL OR 新版日期 GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
    新版说明   TEXT    DEFAULT '',
    原版号     REAL    DEFAULT 1,
    原版日期   TEXT    DEFAULT '2010-01-01 00:00:00'
                       CHECK (原版日期 IS NULL OR 原版日期 GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
    原版说明   TEXT    DEFAULT '',
    SQL数据库  TEXT    DEFAULT '',
    SQL串地址  TEXT    DEFAULT '',
    链接域名   TEXT    DEFAULT '',
    链接页面   TEXT    DEFAULT '',
    升级地址   TEXT    DEFAULT '',
    备注       TEXT    DEFAULT '',
    本机分钟   INTEGER DEFAULT 0,
    本机计数   INTEGER DEFAULT 0,
    软件显示   TEXT    DEFAULT '',
    英文显示   TEXT    DEFAULT '',
    初用人     TEXT    DEFAULT '',
    初用日期   TEXT    DEFAULT '2010-01-01 00:00:00'
                       CHECK (初用日期 IS NULL OR 初用日期 GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
    前次人     TEXT    DEFAULT '',
    前次日期   TEXT    DEFAULT '2010-01-01 00:00:00'
                       CHECK (前次日期 IS NULL OR 前次日期 GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
    本次人     TEXT    DEFAULT '',
    本次日期   TEXT    DEFAULT '2010-01-01 00:00:00'
                       CHECK (本次日期 IS NULL OR 本次日期 GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]')
);

-- The five classification lists share their columns; 列性质 adds 得分.
-- They keep no unique key: the lists are replaced wholesale from the server,
-- and the loaders tolerate what arrives.
CREATE TABLE 列位置 (
    排序       INTEGER DEFAULT 0,
    编号       TEXT    CHECK (length(编号) <= 20),
    名称       TEXT    DEFAULT '',
    英文名     TEXT    DEFAULT '',
    用户号     TEXT    DEFAULT '',
    父关联     TEXT    DEFAULT '' CHECK (length(父关联) <= 20),
    父计数     INTEGER DEFAULT 0,
    平计数     INTEGER DEFAULT 0,
    子计数     INTEGER DEFAULT 0,
    释义       TEXT    DEFAULT '',
    用否       INTEGER DEFAULT -1
);
CREATE INDEX 列位置_编号 ON 列位置 (编号);

CREATE TABLE 列阶段 (
    排序       INTEGER DEFAULT 0,
    编号       TEXT    CHECK (length(编号) <= 20),
    名称       TEXT    DEFAULT '',
    英文名     TEXT    DEFAULT '',
    用户号     TEXT    DEFAULT '',
    父关联     TEXT    DEFAULT '' CHECK (length(父关联) <= 20),
    父计数     INTEGER DEFAULT 0,
    平计数     INTEGER DEFAULT 0,
    子计数     INTEGER DEFAULT 0,
    释义       TEXT    DEFAULT '',
    用否       INTEGER DEFAULT -1
);
CREATE INDEX 列阶段_编号 ON 列阶段 (编号);

CREATE TABLE 列类别 (
    排序       INTEGER DEFAULT 0,
    编号       TEXT    CHECK (length(编号) <= 20),
    名称       TEXT    DEFAULT '',
    英文名     TEXT    DEFAULT '',
    用户号     TEXT    DEFAULT '',
    父关联     TEXT    DEFAULT '' CHECK (length(父关联) <= 20),
    父计数     INTEGER DEFAULT 0,
    平计数     INTEGER DEFAULT 0,
    子计数     INTEGER DEFAULT 0,
    释义       TEXT    DEFAULT '',
    用否       INTEGER DEFAULT -1
);
CREATE INDEX 列类别_编号 ON 列类别 (编号);

CREATE TABLE 列性质 (
    排序       INTEGER DEFAULT 0,
    编号       TEXT    CHECK (length(编号) <= 20),
    名称       TEXT    DEFAULT '',
    英文名     TEXT    DEFAULT '',
    用户号     TEXT    DEFAULT '',
    父关联     TEXT    DEFAULT '' CHECK (length(父关联) <= 20),
    父计数     INTEGER DEFAULT 0,
    平计数     INTEGER DEFAULT 0,
    子计数     INTEGER DEFAULT 0,
    释义       TEXT    DEFAULT '',
    用否       INTEGER DEFAULT -1,
    得分       REAL    DEFAULT 0
);
CREATE INDEX 列性质_编号 ON 列性质 (编号);

CREATE TABLE 列难度 (
    排序       INTEGER DEFAULT 0,
    编号       TEXT    CHECK (length(编号) <= 20),
    名称       TEXT    DEFAULT '',
    英文名     TEXT    DEFAULT '',
    用户号     TEXT    DEFAULT '',
    父关联     TEXT    DEFAULT '' CHECK (length(父关联) <= 20),
    父计数     INTEGER DEFAULT 0,
    平计数     INTEGER DEFAULT 0,
    子计数     INTEGER DEFAULT 0,
    释义       TEXT    DEFAULT '',
    用否       INTEGER DEFAULT -1
);
CREATE INDEX 列难度_编号 ON 列难度 (编号);
