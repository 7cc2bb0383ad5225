-- Rows for the aid-recipients edition's lists, each showing one rule:
-- files 1..150, each with its head (member code file × 10 + 1, relation 1)
-- and mobile 0915<code>; file 8 with members 0 (never listed), 80 (a
-- child, listed before the head), 81 (head), 82, 83, two diabetes records
-- and an attachment; file 9 without members; file 12 headed by
-- "علي رضايي" with the Arabic yeh (112 and 120 show that a search for 12
-- is exact); file 151 whose reason row is missing (never listed); archived
-- files 201 (state 2) and 202 (state 0).
-- Researchers 1..3, archived 201. Research records of file 8: 1, 2
-- (current), 3 (archived), 5 (researcher missing), 6 (member missing); 4
-- of file 12. Credits 1 (file 8), 2 (file 12), 3 (archived), 4 (researcher
-- missing). Service invoices 5001 (50000 in two lines), 5002 (60000), 5003
-- (no lines), 5004 (account missing), 5005 (50000, file 112). Cheques
-- 1..120, 121 archived, 122 whose account is missing. Cash aid 1001, 1002,
-- 1003 (archived), 1004 (account missing). Remittances 301 (two items),
-- 302, 303 (no items), archived 304 (state 2) and 305 (state 0). Baskets 1,
-- 2, archived 3. Requests 1 (file 8), 2 (file 12), 3 (archived), 4 (result
-- missing). Distributions 1 (file 8), 2 (file 12), 3 (archived).
SET search_path TO e_dorvik;
INSERT INTO M_Khadamat VALUES (1, 'مستمري'), (2, 'موردي');
INSERT INTO M_Sahm VALUES (1, 'سهم الف'), (2, 'سهم ب');
INSERT INTO M_Parvandeh VALUES (1, 'دائم'), (2, 'موقت');
INSERT INTO M_Elat VALUES (1, 'فوت سرپرست'), (2, 'بيماري');
INSERT INTO M_X1 VALUES (1, 'ويژه');
INSERT INTO M_X2 VALUES (1, 'گروه دو');
INSERT INTO M_Vaziat VALUES (1, 'شاغل'), (2, 'بيكار');
INSERT INTO M_Tahsilat VALUES (1, 'ديپلم'), (2, 'ابتدايي');
INSERT INTO M_Jesm VALUES (1, 'سالم'), (2, 'بيمار');
INSERT INTO M_Nesbat VALUES (1, 'سرپرست'), (2, 'همسر'), (3, 'فرزند');
INSERT INTO Jens VALUES (1, 'مرد'), (2, 'زن');
INSERT INTO M_SetN VALUES (1, 'حساب مددجويان');
INSERT INTO M_MG VALUES (1, 'تحقيق اوليه'), (2, 'درخواست وام');
INSERT INTO M_SNatije VALUES (1, 'تاييد'), (2, 'رد');

INSERT INTO M_Halvo (Code_M, Matn, ID_AKx, P_ADD, ID_M_Khadamat, ID_M_Sahm, ID_M_Parvandeh, ID_M_Elat, ID_M_X1, ID_M_X2, M_XM1, Mobile, BGN, BGM)
SELECT g, 'پرونده', 1, 'پلاك ' || g, 1, 1 + g % 2, 1, 1, NULL, NULL, '', '0915' || lpad(g::text, 7, '0'), 1, 1
  FROM generate_series(1, 150) g;
UPDATE M_Halvo SET Matn = 'بيماري قلبي', ID_M_Khadamat = 2, ID_M_Elat = 2, ID_M_X1 = 1, ID_M_X2 = 1, M_XM1 = 'معرف' WHERE Code_M = 8;
INSERT INTO M_Halvo (Code_M, Matn, ID_AKx, P_ADD, ID_M_Khadamat, ID_M_Sahm, ID_M_Parvandeh, ID_M_Elat, Mobile, BGN, BGM)
VALUES (151, 'بي علت', 1, '', 1, 1, 1, 9, '', 1, 1),
       (201, 'بايگاني', 1, '', 1, 1, 1, 1, '', 2, 2),
       (202, 'بايگاني صفر', 1, '', 1, 1, 1, 1, '', 0, 0);

INSERT INTO M_Afrad (Code_AM, Code_M, Name_AM, Fame_AM, Date_T, Matn, ID_M_Vaziat, ID_M_Tahsilat, ID_M_Jesm, ID_M_Sahm, ID_Jens, ID_M_Nesbat, M_XM2, ID_M_X2)
SELECT g * 10 + 1, g, 'سرپرست' || g, 'خانواده' || g, '1350/01/01', '', 1, 1, 1, 1, 1, 1, '', NULL
  FROM generate_series(1, 150) g;
DELETE FROM M_Afrad WHERE Code_M = 9;
UPDATE M_Afrad SET Name_AM = 'علي', Fame_AM = 'رضايي' WHERE Code_AM = 121;
INSERT INTO M_Afrad (Code_AM, Code_M, Name_AM, Fame_AM, Date_T, Matn, ID_M_Vaziat, ID_M_Tahsilat, ID_M_Jesm, ID_M_Sahm, ID_Jens, ID_M_Nesbat, M_XM2, ID_M_X2)
VALUES (0, 8, 'صفر', 'هشت', '1390/01/01', '', 1, 1, 1, 1, 1, 3, '', NULL),
       (80, 8, 'مريم', 'هشتي', '1385/05/05', 'كوچكترين', 2, 2, 2, 2, 2, 3, 'دانش آموز', 1),
       (82, 8, 'زهرا', 'هشتي', '1355/02/02', '', 2, 1, 1, 1, 2, 2, '', NULL),
       (83, 8, 'رضا', 'هشتي', '1380/03/03', '', 1, 1, 1, 1, 1, 3, '', NULL);
UPDATE M_Afrad SET Name_AM = 'حسن', Fame_AM = 'هشتي' WHERE Code_AM = 81;

INSERT INTO M_Dyabet (Code_M, Code_AM, Sale_Et, ID_M_Bime, Sale_Ozv, Mobtala, Avarez, Daro, Bimary, Olaviat, Control, Price, Code_D, Matn, BGN)
VALUES (8, 81, 1385, 1, 1390, 'نوع دو', 'ندارد', 'قرص', 'ديابت', 1, 1, 100000, 1, '', 1),
       (8, 80, 1392, 1, 1392, 'نوع يك', 'ندارد', 'انسولين', 'ديابت', 2, 1, 200000, 1, '', 1),
       (12, 121, 1380, 1, 1385, 'نوع دو', 'ندارد', 'قرص', 'ديابت', 1, 1, 1, 1, '', 1);
INSERT INTO M_Peyvast (Code_M, Code_AM, Noe_P, Dir_P, Matn) VALUES (8, 81, 1, 'C:\Data\8.jpg', 'شناسنامه');

INSERT INTO M_Mohaghegh (Code_MH, Name_MH, Tel, Mobile, BGN)
VALUES (1, 'محقق يك', '0211', '09171234567', 1), (2, 'محقق دو', '0212', '09172', 1), (3, 'علي محقق', '0213', '', 1),
       (201, 'محقق بايگاني', '', '', 2);

INSERT INTO M_Tahghigh (Code_MG, Tahghigh, Code_M, Code_AM, Code_MH, ID_M_MG, Date_MG, BGN)
VALUES (1, 'بازديد منزل', 8, 81, 1, 1, '1393/02/01', 1), (2, 'بازديد دوم', 8, 82, 2, 1, '1393/03/01', 1),
       (3, 'قديمي', 8, 81, 1, 1, '1390/01/01', 2), (4, 'پرونده ديگر', 12, 121, 1, 1, '1393/04/01', 1),
       (5, 'بي محقق', 8, 81, 999, 1, '1393/05/01', 1), (6, 'بي عضو', 8, 999, 1, 1, '1393/06/01', 1);

INSERT INTO M_Etebar (Code_ET, Matn, Code_M, Code_AM, Code_MH, Date_ET, Price, BGN)
VALUES (1, 'اعتبار درمان', 8, 81, 1, '1393/02/10', 300000, 1), (2, 'اعتبار تحصيل', 12, 121, 2, '1393/02/11', 500000, 1),
       (3, 'بايگاني', 8, 81, 1, '1390/02/10', 1, 2), (4, 'بي محقق', 8, 81, 999, '1393/02/12', 1, 1);

INSERT INTO KH_Khadamat (Code_KH, BABAT, Date_KH, Code_M, Code_AM, ID_M_SetN)
VALUES (5001, 'ويزيت پزشك', '1393/03/10', 8, 81, 1), (5002, 'دارو', '1393/03/11', 12, 121, 1),
       (5003, 'بي سطر', '1393/03/12', 8, 81, 1), (5004, 'بي حساب', '1393/03/13', 8, 81, 9),
       (5005, 'آزمايش', '1393/03/14', 112, 1121, 1);
INSERT INTO KH_Khadamat_DTL (Code_KH, Price, NUM) VALUES (5001, 20000, 2), (5001, 10000, 1), (5002, 30000, 2),
       (5004, 1, 1), (5005, 50000, 1);

INSERT INTO M_Check (Code_Ch, Matn, Date_SC, SN_Ch, Price, Date_Ch, Code_M, ID_M_SetN, BGN)
SELECT g, 'چك', '1393/09/01', 700000 + g, 10000 * g, '1393/08/01', g, 1, 1 FROM generate_series(1, 120) g;
INSERT INTO M_Check (Code_Ch, Matn, Date_SC, SN_Ch, Price, Date_Ch, Code_M, ID_M_SetN, BGN)
VALUES (121, 'بايگاني', '1393/09/01', 1, 1, '1393/08/01', 8, 1, 2), (122, 'بي حساب', '1393/09/01', 2, 1, '1393/08/01', 8, 9, 1);

INSERT INTO B_Naghd (Code_N, Matn, Price, Date_N, BGN, Code_M, ID_M_SetN)
VALUES (1001, 'كمك نقدي', 150000, '1393/04/10', 1, 8, 1), (1002, 'كمك عيد', 250000, '1393/04/11', 1, 12, 1),
       (1003, 'بايگاني', 1, '1390/04/11', 2, 8, 1), (1004, 'بي حساب', 1, '1393/04/12', 1, 8, 9);

INSERT INTO A_Faktor (Code_F, Matn, Date_F, Code_M, BGN)
VALUES (301, 'سبد ماه رمضان', '1393/05/01', 8, 1), (302, 'پتو', '1393/05/02', 12, 1), (303, 'بي قلم', '1393/05/03', 8, 1),
       (304, 'بايگاني', '1390/05/01', 8, 2), (305, 'بايگاني صفر', '1390/05/02', 12, 0);
INSERT INTO A_FFaktor (Code_F, Name_Kala, Tedad, Fee) VALUES (301, 'برنج', 2, 500000), (301, 'روغن', 3, 200000),
       (302, 'پتو', 1, 900000), (304, 'برنج', 1, 1), (305, 'قند', 1, 1);

INSERT INTO A_Sabad (Code_Sb, Name_Sb, Date_Sb, ID_U, Matn, BGN)
VALUES (1, 'سبد رمضان', '1393/04/01', 1, 'برنج و روغن', 1), (2, 'سبد زمستان', '1393/09/01', 2, 'پتو', 1),
       (3, 'سبد قديمي', '1390/01/01', 1, '', 2);

INSERT INTO M_Darkhast (Code_ED, Code_M, Code_AM, ID_M_MG, Date_ED, ID_M_SNatije, Price, Code_MH, Matn, BGN)
VALUES (1, 8, 81, 2, '1393/06/01', 1, 1000000, 1, 'وام درمان', 1), (2, 12, 121, 2, '1393/06/02', 2, 0, 2, 'وام مسكن', 1),
       (3, 8, 82, 2, '1390/06/01', 1, 1, 1, 'بايگاني', 2), (4, 8, 81, 2, '1393/06/03', 9, 1, 1, 'بي نتيجه', 1);

INSERT INTO A_Tozie (Code_TZ, Code_M, Date_TZ, Date_TG, Matn, BGN)
VALUES (1, 8, '1393/07/01', '1393/07/10', 'نوبت اول', 1), (2, 12, '1393/07/02', '1393/07/11', 'نوبت دوم', 1),
       (3, 8, '1390/07/01', '1390/07/10', 'بايگاني', 2);
