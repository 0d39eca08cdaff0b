-- Rows of a new local bank. 总题库, 试卷库 and 考题库 start empty.

-- The configuration row. The per-installation columns hold what a reset
-- leaves; the distributed columns are replaced by the first base-parameter
-- update from the server. The two enciphered connection strings and the
-- enciphered private-server password are filled by the bank maker when it is
-- given a central server; they are never NULL.
INSERT INTO 版本表 (软件ID, 软件名称, 英文名称, 版权人, 下载次数, 新版号, 新版日期, 新版说明,
                    原版号, 原版日期, 原版说明, SQL数据库, SQL串地址, 链接域名, 链接页面, 升级地址, 备注,
                    本机分钟, 本机计数, 软件显示, 英文显示, 初用人, 初用日期, 前次人, 前次日期, 本次人, 本次日期)
VALUES ('BrxTiKu100', '', '', '', 0, 1, '2010-01-01 00:00:00', '',
        1, '2010-01-01 00:00:00', '', '', '', '', '', '', '',
        0, 0, '澜舟智苑综合培训系统', '', '', '2010-01-01 00:00:00', '', '2010-01-01 00:00:00', '', '2010-01-01 00:00:00');

-- The single-machine user: without this row no current paper can be set.
-- It has no server account, so no password is shipped.
INSERT INTO 用户表 (用户号, 密码, 信誉度, 位关联, 位置, 阶段, 类别, 性质, 难度,
                    排序, 考题数, 考试分钟, 已用分钟, 背景色, 试卷号, 总题号, 考题号)
VALUES ('单机用户', '', 1, '', '', '', '', '', '', 99, 120, 60, 0, 1, '', '', '');

-- The sixteen question kinds. The codes are the kind numbers the layouts and
-- answer rules use; 得分 holds each kind's default points.
INSERT INTO 列性质 (排序, 编号, 名称, 英文名, 释义, 得分) VALUES (10, '0', '知识', 'Knowledge', '知识条目：只显示选项E（"以上知识已学会了…"），答案固定为E', 0.5);
INSERT INTO 列性质 (排序, 编号, 名称, 英文名, 释义, 得分) VALUES (20, '1', '判断', 'True/false', '判断题：选项A"正确"、B"错误"，答案为A或B', 1);
INSERT INTO 列性质 (排序, 编号, 名称, 英文名, 释义, 得分) VALUES (30, '2', '单选1', 'Single choice 1', '单选题，A–E五项，单栏排列', 1);
INSERT INTO 列性质 (排序, 编号, 名称, 英文名, 释义, 得分) VALUES (40, '3', '单选2', 'Single choice 2', '单选题，A–D四项，两栏排列', 1);
INSERT INTO 列性质 (排序, 编号, 名称, 英文名, 释义, 得分) VALUES (50, '4', '单选3', 'Single choice 3', '单选题，A–E五项，大图居左，对错动画在题目一侧', 1);
INSERT INTO 列性质 (排序, 编号, 名称, 英文名, 释义, 得分) VALUES (60, '5', '单选4', 'Single choice 4', '单选题，A–D四项，大图居左，对错动画在题目一侧', 1);
INSERT INTO 列性质 (排序, 编号, 名称, 英文名, 释义, 得分) VALUES (70, '6', '单选5', 'Single choice 5', '单选题，A–E五项，大图居左，对错动画在图片一侧', 1);
INSERT INTO 列性质 (排序, 编号, 名称, 英文名, 释义, 得分) VALUES (80, '7', '单选6', 'Single choice 6', '单选题，A–D四项，大图居左，对错动画在图片一侧', 1);
INSERT INTO 列性质 (排序, 编号, 名称, 英文名, 释义, 得分) VALUES (90, '8', '多选1', 'Multiple choice 1', '多选题，A–E五项，单栏排列', 2);
INSERT INTO 列性质 (排序, 编号, 名称, 英文名, 释义, 得分) VALUES (100, '9', '多选2', 'Multiple choice 2', '多选题，A–D四项，两栏排列', 2);
INSERT INTO 列性质 (排序, 编号, 名称, 英文名, 释义, 得分) VALUES (110, '10', '多选3', 'Multiple choice 3', '多选题，A–E五项，大图居左，对错动画在题目一侧', 2);
INSERT INTO 列性质 (排序, 编号, 名称, 英文名, 释义, 得分) VALUES (120, '11', '多选4', 'Multiple choice 4', '多选题，A–D四项，大图居左，对错动画在题目一侧', 2);
INSERT INTO 列性质 (排序, 编号, 名称, 英文名, 释义, 得分) VALUES (130, '12', '多选5', 'Multiple choice 5', '多选题，A–E五项，大图居左，对错动画在图片一侧', 2);
INSERT INTO 列性质 (排序, 编号, 名称, 英文名, 释义, 得分) VALUES (140, '13', '多选6', 'Multiple choice 6', '多选题，A–D四项，大图居左，对错动画在图片一侧', 2);
INSERT INTO 列性质 (排序, 编号, 名称, 英文名, 释义, 得分) VALUES (150, '14', '填空', 'Fill-in', '填空题：键入答案（至多20字），须与标准答案完全一致', 2);
INSERT INTO 列性质 (排序, 编号, 名称, 英文名, 释义, 得分) VALUES (160, '15', '解答', 'Free answer', '解答题：键入答案（至多20字），须与标准答案完全一致', 5);

-- Default locations, stages, trade categories and difficulties; an
-- installation's server replaces them at the first base-parameter update.
-- Codes are prefix-hierarchical: a child's code begins with its parent's.
INSERT INTO 列位置 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (10, '10', '全国', 'Nationwide', '', 7);
INSERT INTO 列位置 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (20, '1001', '华北', 'North', '10', 0);
INSERT INTO 列位置 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (30, '1002', '东北', 'Northeast', '10', 0);
INSERT INTO 列位置 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (40, '1003', '华东', 'East', '10', 0);
INSERT INTO 列位置 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (50, '1004', '华中', 'Central', '10', 0);
INSERT INTO 列位置 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (60, '1005', '华南', 'South', '10', 0);
INSERT INTO 列位置 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (70, '1006', '西南', 'Southwest', '10', 0);
INSERT INTO 列位置 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (80, '1007', '西北', 'Northwest', '10', 0);

INSERT INTO 列阶段 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (10, '10', '小学', 'Primary school', '', 0);
INSERT INTO 列阶段 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (20, '20', '初中', 'Junior secondary', '', 0);
INSERT INTO 列阶段 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (30, '30', '高中', 'Senior secondary', '', 0);
INSERT INTO 列阶段 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (40, '40', '大学', 'University', '', 0);
INSERT INTO 列阶段 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (50, '50', '职业培训', 'Vocational training', '', 3);
INSERT INTO 列阶段 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (60, '5001', '初级', 'Entry level', '50', 0);
INSERT INTO 列阶段 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (70, '5002', '中级', 'Intermediate level', '50', 0);
INSERT INTO 列阶段 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (80, '5003', '高级', 'Advanced level', '50', 0);
INSERT INTO 列阶段 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (90, '60', '其他', 'Other', '', 0);

INSERT INTO 列类别 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (10, '10', '综合', 'General', '', 0);
INSERT INTO 列类别 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (20, '20', '信息技术', 'Information technology', '', 2);
INSERT INTO 列类别 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (30, '2001', '计算机基础', 'Computer basics', '20', 0);
INSERT INTO 列类别 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (40, '2002', '程序设计', 'Programming', '20', 0);
INSERT INTO 列类别 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (50, '30', '财会金融', 'Finance and accounting', '', 0);
INSERT INTO 列类别 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (60, '40', '医药卫生', 'Health care', '', 0);
INSERT INTO 列类别 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (70, '50', '建筑工程', 'Construction', '', 0);
INSERT INTO 列类别 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (80, '60', '安全生产', 'Work safety', '', 0);
INSERT INTO 列类别 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (90, '70', '法律法规', 'Law and regulations', '', 0);
INSERT INTO 列类别 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (100, '80', '语言文字', 'Languages', '', 0);

INSERT INTO 列难度 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (10, '1', '容易', 'Easy', '', 0);
INSERT INTO 列难度 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (20, '2', '较易', 'Fairly easy', '', 0);
INSERT INTO 列难度 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (30, '3', '中等', 'Medium', '', 0);
INSERT INTO 列难度 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (40, '4', '较难', 'Fairly hard', '', 0);
INSERT INTO 列难度 (排序, 编号, 名称, 英文名, 父关联, 子计数) VALUES (50, '5', '困难', 'Hard', '', 0);
