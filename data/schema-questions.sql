-- 总题库 of the local bank: one logical table of 43 columns, stored in five
-- tables that share the integer key 题号, behind a view named 总题库.
--
--   总题库_范围  what the study scope filters and orders by: the identifier,
--                the paper, the codes and the place in the paper
--   总题库_答题  the answer counters, raised on every answer, reset in bulk
--   总题库_随机  the random sort key, drawn anew for a whole scope at once
--   总题库_正文  the rest of the question: texts, answer, points, audit data
--   总题库_位图  the two pictures' bytes
--
-- A shuffle or a reset of the counters rewrites only the small rows of its
-- own table instead of whole questions with their rich texts and pictures;
-- a query on the scope and order columns reads no text.
--
-- Every query, recordset and statement works on the view as on a table: the
-- INSTEAD OF triggers write each column to its table, one row per table for
-- each row of the view, and a question deleted takes its rows in all five
-- tables with it. The view's columns keep the names, order, types, checks and
-- defaults of the logical table; a column left out of an INSERT (or given as
-- NULL there) takes the default, as the triggers cannot tell the two apart.
--
-- The view joins 总题库_范围, 总题库_答题 and 总题库_随机 (so that the study
-- orders can use their indexes) and reads the columns of the other tables through
-- correlated subqueries on 题号, so that a query reads texts and pictures
-- only when it names them.
--
-- Written for the SQLite 3.15 of SQLCipher 3.4, with the conventions of
-- schema-local.sql. The bank maker runs this after schema-local.sql; a bank
-- that still holds 总题库 as one table is converted to it when the program
-- first opens the bank.

CREATE TABLE 总题库_范围 (
    题号       INTEGER PRIMARY KEY,
    位置       TEXT    CHECK (length(位置) <= 20),
    阶段       TEXT    CHECK (length(阶段) <= 20),
    类别       TEXT    CHECK (length(类别) <= 20),
    性质       TEXT    CHECK (length(性质) <= 20),
    排序       INTEGER DEFAULT 0,
    发表号     TEXT    NOT NULL UNIQUE CHECK (length(发表号) <= 20),
    试卷号     TEXT    CHECK (length(试卷号) <= 20)
);

CREATE TABLE 总题库_答题 (
    题号       INTEGER PRIMARY KEY,
    答题数     INTEGER DEFAULT 0,
    答对数     INTEGER DEFAULT 0
);

CREATE TABLE 总题库_随机 (
    题号       INTEGER PRIMARY KEY,
    随机数     REAL    DEFAULT 0
);

CREATE TABLE 总题库_正文 (
    题号       INTEGER PRIMARY KEY,
    用户号     TEXT    CHECK (length(用户号) <= 8),
    表情号     TEXT    DEFAULT '100',
    信誉度     INTEGER DEFAULT 0,
    发表日期   TEXT    CHECK (发表日期 IS NULL OR 发表日期 GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
    修改日期   TEXT    CHECK (修改日期 IS NULL OR 修改日期 GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
    难度       TEXT    CHECK (length(难度) <= 20),
    近关联     TEXT    DEFAULT '',
    图片       TEXT    DEFAULT '' CHECK (length(图片) <= 24),
    答案       TEXT    DEFAULT '' CHECK (length(答案) <= 20),
    图片2      TEXT    DEFAULT '' CHECK (length(图片2) <= 24),
    答题秒数   INTEGER DEFAULT 30,
    修改数     INTEGER DEFAULT 0,
    得分数     REAL    DEFAULT 1,
    上传数     INTEGER DEFAULT 0,
    下载数     INTEGER DEFAULT 0,
    评价数     INTEGER DEFAULT 0,
    评价分     REAL    DEFAULT 0,
    报错人     TEXT    DEFAULT '',
    报错信息   TEXT    DEFAULT '',
    审核员     TEXT    DEFAULT '',
    审核日期   TEXT    DEFAULT '2010-01-01 00:00:00' CHECK (审核日期 IS NULL OR 审核日期 GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
    评金员     TEXT    DEFAULT '',
    虚拟金     INTEGER DEFAULT 0,
    问TXT      TEXT    DEFAULT '' CHECK (length(问TXT) <= 250),
    问题       TEXT,
    选A        TEXT,
    选B        TEXT,
    选C        TEXT,
    选D        TEXT,
    选E        TEXT,
    解答       TEXT
);

CREATE TABLE 总题库_位图 (
    题号       INTEGER PRIMARY KEY,
    位图       BLOB,
    位图2      BLOB
);

-- The paper scope. A paper's questions come in the order they were added,
-- as they did from the single table.
CREATE INDEX 总题库_范围_试卷号 ON 总题库_范围 (试卷号);
-- The study orders: 顺序 by the place in the paper, 难点 fewest right answers
-- first, then most answered, 随机 by the random key. SQLite sorts a view's
-- rows with every column read, rich texts included; an order an index gives
-- reads only the rows it returns.
CREATE INDEX 总题库_范围_顺序 ON 总题库_范围 (排序, 发表号);
CREATE INDEX 总题库_答题_难点 ON 总题库_答题 (答对数, 答题数 DESC);
CREATE INDEX 总题库_随机_随机数 ON 总题库_随机 (随机数);

CREATE VIEW 总题库 AS SELECT
    (SELECT 用户号 FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 用户号,
    (SELECT 表情号 FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 表情号,
    (SELECT 信誉度 FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 信誉度,
    (SELECT 发表日期 FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 发表日期,
    (SELECT 修改日期 FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 修改日期,
    f.位置 AS 位置,
    f.阶段 AS 阶段,
    f.类别 AS 类别,
    f.性质 AS 性质,
    (SELECT 难度 FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 难度,
    f.排序 AS 排序,
    f.发表号 AS 发表号,
    f.试卷号 AS 试卷号,
    (SELECT 近关联 FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 近关联,
    (SELECT 问题 FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 问题,
    (SELECT 问TXT FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 问TXT,
    (SELECT 图片 FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 图片,
    (SELECT 位图 FROM 总题库_位图 AS p WHERE p.题号 = f.题号) AS 位图,
    (SELECT 选A FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 选A,
    (SELECT 选B FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 选B,
    (SELECT 选C FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 选C,
    (SELECT 选D FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 选D,
    (SELECT 选E FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 选E,
    (SELECT 答案 FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 答案,
    (SELECT 图片2 FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 图片2,
    (SELECT 位图2 FROM 总题库_位图 AS p WHERE p.题号 = f.题号) AS 位图2,
    (SELECT 解答 FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 解答,
    (SELECT 答题秒数 FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 答题秒数,
    (SELECT 修改数 FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 修改数,
    a.答题数 AS 答题数,
    a.答对数 AS 答对数,
    (SELECT 得分数 FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 得分数,
    (SELECT 上传数 FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 上传数,
    (SELECT 下载数 FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 下载数,
    (SELECT 评价数 FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 评价数,
    (SELECT 评价分 FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 评价分,
    (SELECT 报错人 FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 报错人,
    (SELECT 报错信息 FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 报错信息,
    (SELECT 审核员 FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 审核员,
    (SELECT 审核日期 FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 审核日期,
    (SELECT 评金员 FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 评金员,
    (SELECT 虚拟金 FROM 总题库_正文 AS z WHERE z.题号 = f.题号) AS 虚拟金,
    r.随机数 AS 随机数
FROM 总题库_范围 AS f JOIN 总题库_答题 AS a ON a.题号 = f.题号 JOIN 总题库_随机 AS r ON r.题号 = f.题号;

-- A new question: its rows in all five tables. An existing 题号 is reused, so
-- that INSERT OR REPLACE replaces the question whole and OR IGNORE keeps it.
CREATE TRIGGER 总题库_增 INSTEAD OF INSERT ON 总题库
BEGIN
    INSERT INTO 总题库_范围 (题号, 位置, 阶段, 类别, 性质, 排序, 发表号, 试卷号)
    VALUES ((SELECT 题号 FROM 总题库_范围 WHERE 发表号 = new.发表号),
            new.位置, new.阶段, new.类别, new.性质, coalesce(new.排序, 0), new.发表号, new.试卷号);
    INSERT INTO 总题库_答题 (题号, 答题数, 答对数)
    SELECT 题号, coalesce(new.答题数, 0), coalesce(new.答对数, 0) FROM 总题库_范围 WHERE 发表号 = new.发表号;
    INSERT INTO 总题库_随机 (题号, 随机数)
    SELECT 题号, coalesce(new.随机数, 0) FROM 总题库_范围 WHERE 发表号 = new.发表号;
    INSERT INTO 总题库_正文 (题号,
            用户号, 表情号, 信誉度, 发表日期, 修改日期, 难度, 近关联, 问题, 问TXT, 图片, 选A, 选B,
            选C, 选D, 选E, 答案, 图片2, 解答, 答题秒数, 修改数, 得分数, 上传数, 下载数, 评价数,
            评价分, 报错人, 报错信息, 审核员, 审核日期, 评金员, 虚拟金)
    SELECT 题号,
           new.用户号, coalesce(new.表情号, '100'), coalesce(new.信誉度, 0), new.发表日期,
           new.修改日期, new.难度, coalesce(new.近关联, ''), new.问题, coalesce(new.问TXT, ''),
           coalesce(new.图片, ''), new.选A, new.选B, new.选C, new.选D, new.选E,
           coalesce(new.答案, ''), coalesce(new.图片2, ''), new.解答, coalesce(new.答题秒数, 30),
           coalesce(new.修改数, 0), coalesce(new.得分数, 1), coalesce(new.上传数, 0),
           coalesce(new.下载数, 0), coalesce(new.评价数, 0), coalesce(new.评价分, 0),
           coalesce(new.报错人, ''), coalesce(new.报错信息, ''), coalesce(new.审核员, ''),
           coalesce(new.审核日期, '2010-01-01 00:00:00'), coalesce(new.评金员, ''),
           coalesce(new.虚拟金, 0)
    FROM 总题库_范围 WHERE 发表号 = new.发表号;
    INSERT INTO 总题库_位图 (题号, 位图, 位图2)
    SELECT 题号, new.位图, new.位图2 FROM 总题库_范围 WHERE 发表号 = new.发表号;
END;

-- Each table is written only when a column of its own is set. A changed
-- 发表号 may already be written when a later trigger runs, so those find the
-- row by the old or the new identifier.
CREATE TRIGGER 总题库_改范围 INSTEAD OF UPDATE OF
        位置, 阶段, 类别, 性质, 排序, 发表号, 试卷号
    ON 总题库
BEGIN
    UPDATE 总题库_范围 SET
        位置 = new.位置, 阶段 = new.阶段, 类别 = new.类别, 性质 = new.性质, 排序 = new.排序,
        发表号 = new.发表号, 试卷号 = new.试卷号
    WHERE 发表号 = old.发表号;
END;

CREATE TRIGGER 总题库_改答题 INSTEAD OF UPDATE OF
        答题数, 答对数
    ON 总题库
BEGIN
    UPDATE 总题库_答题 SET
        答题数 = new.答题数, 答对数 = new.答对数
    WHERE 题号 = (SELECT 题号 FROM 总题库_范围 WHERE 发表号 IN (old.发表号, new.发表号));
END;

CREATE TRIGGER 总题库_改随机 INSTEAD OF UPDATE OF
        随机数
    ON 总题库
BEGIN
    UPDATE 总题库_随机 SET
        随机数 = new.随机数
    WHERE 题号 = (SELECT 题号 FROM 总题库_范围 WHERE 发表号 IN (old.发表号, new.发表号));
END;

CREATE TRIGGER 总题库_改正文 INSTEAD OF UPDATE OF
        用户号, 表情号, 信誉度, 发表日期, 修改日期, 难度, 近关联, 问题, 问TXT, 图片, 选A, 选B, 选C,
        选D, 选E, 答案, 图片2, 解答, 答题秒数, 修改数, 得分数, 上传数, 下载数, 评价数, 评价分,
        报错人, 报错信息, 审核员, 审核日期, 评金员, 虚拟金
    ON 总题库
BEGIN
    UPDATE 总题库_正文 SET
        用户号 = new.用户号, 表情号 = new.表情号, 信誉度 = new.信誉度, 发表日期 = new.发表日期,
        修改日期 = new.修改日期, 难度 = new.难度, 近关联 = new.近关联, 问题 = new.问题,
        问TXT = new.问TXT, 图片 = new.图片, 选A = new.选A, 选B = new.选B, 选C = new.选C,
        选D = new.选D, 选E = new.选E, 答案 = new.答案, 图片2 = new.图片2, 解答 = new.解答,
        答题秒数 = new.答题秒数, 修改数 = new.修改数, 得分数 = new.得分数, 上传数 = new.上传数,
        下载数 = new.下载数, 评价数 = new.评价数, 评价分 = new.评价分, 报错人 = new.报错人,
        报错信息 = new.报错信息, 审核员 = new.审核员, 审核日期 = new.审核日期, 评金员 = new.评金员,
        虚拟金 = new.虚拟金
    WHERE 题号 = (SELECT 题号 FROM 总题库_范围 WHERE 发表号 IN (old.发表号, new.发表号));
END;

CREATE TRIGGER 总题库_改位图 INSTEAD OF UPDATE OF
        位图, 位图2
    ON 总题库
BEGIN
    UPDATE 总题库_位图 SET
        位图 = new.位图, 位图2 = new.位图2
    WHERE 题号 = (SELECT 题号 FROM 总题库_范围 WHERE 发表号 IN (old.发表号, new.发表号));
END;

CREATE TRIGGER 总题库_删 INSTEAD OF DELETE ON 总题库
BEGIN
    DELETE FROM 总题库_位图 WHERE 题号 = (SELECT 题号 FROM 总题库_范围 WHERE 发表号 = old.发表号);
    DELETE FROM 总题库_正文 WHERE 题号 = (SELECT 题号 FROM 总题库_范围 WHERE 发表号 = old.发表号);
    DELETE FROM 总题库_随机 WHERE 题号 = (SELECT 题号 FROM 总题库_范围 WHERE 发表号 = old.发表号);
    DELETE FROM 总题库_答题 WHERE 题号 = (SELECT 题号 FROM 总题库_范围 WHERE 发表号 = old.发表号);
    DELETE FROM 总题库_范围 WHERE 发表号 = old.发表号;
END;
