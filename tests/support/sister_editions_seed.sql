-- Rows for the sister editions' lists, each showing one rule:
-- donors 1..150 (job 1, mobile 0912<code>), donor 12 "علي احمدي" with the
-- Arabic yeh and an old-debt note (120 and 112 show that a search for
-- 12 is exact), donor 5 with a mobile holding a dash (its payment identifier
-- cannot be computed), donor 151 whose job row is missing (never listed),
-- archived donors 201 (state 2) and 202 (state 0);
-- participating donors 1..150 on two routes, 3 months apart, 7 every 6
-- months, 151 whose route is missing, 152 whose account is missing,
-- archived 201; cashiers 1..150 and archived 201; collectors 1..150 and
-- archived 201.
SET search_path TO e_dorvik;
INSERT INTO AD_Mantaghe VALUES (1, 'منطقه يك');
INSERT INTO AD_Koche (ID_AK, Name_AK, ID_AM) VALUES (1, 'كوچه گل', 1);
INSERT INTO K_Jop VALUES (1, 'كارمند'), (2, 'آزاد');
INSERT INTO K_X1 VALUES (1, 'ويژه');
INSERT INTO KM_X1 VALUES (1, 'ماهانه');
INSERT INTO K_SetN VALUES (1, 'حساب جاري');
INSERT INTO K_Mantaghe VALUES (1, 'مسير شمال'), (2, 'مسير جنوب');

INSERT INTO K_Nemar (Code_K, Name_K, Fame_K, Matn, Mobile, Fax, Tel, Date_S, ID_K_Jop, ID_K_X1, K_SM1, ID_G_Groh, BGN)
SELECT g, 'نام' || g, 'فاميل' || g, 'توضيح', '0912' || lpad(g::text, 7, '0'), '', '021' || g, '1393/01/01', 1, NULL, '', 1, 1
  FROM generate_series(1, 150) g;
UPDATE K_Nemar SET Name_K = 'علي', Fame_K = 'احمدي', Matn = 'بدهي قديمي', ID_K_Jop = 2, ID_K_X1 = 1, K_SM1 = 'معرف' WHERE Code_K = 12;
UPDATE K_Nemar SET Mobile = '0912-555' WHERE Code_K = 5;
UPDATE K_Nemar SET ID_AKx = 1, P_ADD = 'پلاك 7', Jens = 1 WHERE Code_K = 7;
INSERT INTO K_Nemar (Code_K, Name_K, Fame_K, Matn, Mobile, Fax, Tel, Date_S, ID_K_Jop, BGN)
VALUES (151, 'بي', 'شغل', '', '', '', '', '1393/01/01', 9, 1),
       (201, 'بايگاني', 'دو', '', '', '', '', '1392/01/01', 1, 2),
       (202, 'بايگاني', 'صفر', '', '', '', '', '1392/01/01', 1, 0);

INSERT INTO K_Nemar_M (Code_KM, Name_KM, Fame_KM, ID_AKx, P_ADD, ID_K_M, Radif, Modat, Price, Mobile, Tel, ID_K_Jop, ID_K_SetN, ID_KM_X1, KM_SM1, ID_G_Groh, BGN)
SELECT g, 'خير' || g, 'مشاركتي' || g, 1, 'پلاك ' || g, 1 + g % 2, g, 3, 1000 * g, '0935' || lpad(g::text, 7, '0'), '021' || g, 1, 1, NULL, '', 1, 1
  FROM generate_series(1, 150) g;
UPDATE K_Nemar_M SET Modat = 6, ID_KM_X1 = 1, KM_SM1 = 'معرف' WHERE Code_KM = 7;
UPDATE K_Nemar_M SET Jens = 2 WHERE Code_KM = 7;
INSERT INTO K_Nemar_M (Code_KM, Name_KM, Fame_KM, ID_AKx, P_ADD, ID_K_M, Radif, Modat, Price, Mobile, Tel, ID_K_Jop, ID_K_SetN, BGN)
VALUES (151, 'بي', 'مسير', 1, '', 9, 1, 3, 10, '', '', 1, 1, 1),
       (152, 'بي', 'حساب', 1, '', 1, 1, 3, 10, '', '', 1, 9, 1),
       (201, 'بايگاني', 'مشاركتي', 1, '', 1, 1, 3, 10, '', '', 1, 1, 2);

INSERT INTO B_Dorvik (Code_SN, Name_SN, Fame_SN, Code_H, Code_SFH, BGN)
SELECT g, 'صندوقدار' || g, 'فاميل' || g, 1000 + g, 10, 1 FROM generate_series(1, 150) g;
INSERT INTO B_Dorvik VALUES (201, 'صندوقدار', 'بايگاني', 0, 0, 2);

INSERT INTO K_Tahsildar (Code_KT, Name_KT, Tel, Mobile, BGN)
SELECT g, 'تحصيلدار' || g, '021' || g, '0913' || lpad(g::text, 7, '0'), 1 FROM generate_series(1, 150) g;
INSERT INTO K_Tahsildar VALUES (201, 'تحصيلدار بايگاني', '', '', 2);
