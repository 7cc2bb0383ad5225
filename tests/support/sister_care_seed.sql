-- Rows for the lists of the recipients' care, each showing one rule:
-- doctors 1 (20 admissions a month, 23 letters in 1393/11), 2 (5 a month,
-- 5 letters in 1393/11, one on each side of the month and one in 1393/09 to
-- member 9001, whose surname holds an apostrophe), 3 (10 a month, no
-- letters), 4 (none a month, none written), archived 201; institutions 1
-- and 2, archived 3, 4 whose field is missing; referrals 1, 7, 8 (to the
-- archived institution), archived 9, 10 (institution missing); loans 1
-- (three instalments), 2 (none paid), 3 (second state 2: never listed), 4
-- (archived, second state 1), 5 (purpose missing), 6 (account missing);
-- sponsors 1 (valid mobile), 2 (mobile too short), 3 (job missing),
-- archived 201; links 1, 2, archived 3, 4 (sponsor missing); payments 1, 2
-- (link 1), 3 (link 2), 4 (second state 2); admissions 1, 2, 3 (status 2),
-- 4 (archived), 5 (researcher missing) with research 1, 2 (admission 1), 3
-- (admission 2), archived 4, 5 (result missing); deductions 1, 2, archived
-- 3, 4 (member missing); payment factors in the states 1, 0, 5, -1 and none.
SET search_path TO e_dorvik;
INSERT INTO M_Afrad (Code_AM, Code_M, Name_AM, Fame_AM, Date_T, ID_M_Nesbat) VALUES (9001, 999, 'مريم', 'ابن''علي', '1380/01/01', 3);

INSERT INTO D_Takhasos VALUES (1, 'قلب'), (2, 'اطفال');
INSERT INTO D_Doctor (Code_D, Name_Do, ID_D_Takhasos, Tel, Mobile, ADD_D, Matn, Num_D, BGN)
VALUES (1, 'دكتر يك', 1, '0511', '09181234567', 'خيابان يك', 'قلب و عروق', 20, 1),
       (2, 'دكتر دو', 2, '0512', '09182', 'خيابان دو', '', 5, 1),
       (3, 'دكتر سه', 2, '0513', '', 'خيابان سه', '', 10, 1),
       (4, 'دكتر چهار', 1, '0514', '', 'خيابان چهار', '', 0, 1),
       (201, 'دكتر بايگاني', 1, '', '', '', '', 1, 2);
INSERT INTO D_Moarefi (Code_DM, Code_D, Code_M, Code_AM, Date_DM, Price, Tashkhis, BGN)
SELECT g, 1, 8, 81, '1393/11/' || lpad(g::text, 2, '0'), 100000, 'فشار خون', 1 FROM generate_series(1, 23) g;
INSERT INTO D_Moarefi (Code_DM, Code_D, Code_M, Code_AM, Date_DM, Price, Tashkhis, BGN)
SELECT 100 + g, 2, 12, 121, '1393/11/' || lpad((g + 10)::text, 2, '0'), 50000, 'تب', 1 FROM generate_series(1, 5) g;
INSERT INTO D_Moarefi (Code_DM, Code_D, Code_M, Code_AM, Date_DM, Price, Tashkhis, BGN)
VALUES (106, 2, 12, 121, '1393/10/30', 1, 'ماه پيش', 1), (107, 2, 12, 121, '1393/12/01', 1, 'ماه بعد', 1),
       (108, 2, 999, 9001, '1393/09/01', 70000, 'سرماخوردگي', 1), (109, 2, 12, 121, '1393/09/02', 1, 'بايگاني', 2);

INSERT INTO M_Nahad VALUES (1, 'درمان'), (2, 'آموزش');
INSERT INTO M_Moasese (Code_MM, Name_MM, Name_Modir, ID_M_Nahad, Date_S, Tel, Mobile, Matn, BGN)
VALUES (1, 'بيمارستان مهر', 'آقاي مدير', 1, '1390/01/01', '0521', '09161234567', '', 1),
       (2, 'مدرسه نور', 'خانم مدير', 2, '1391/01/01', '0522', '', 'ابتدايي', 1),
       (3, 'موسسه بايگاني', '', 1, '1380/01/01', '', '', '', 2),
       (4, 'بي زمينه', '', 9, '1392/01/01', '', '', '', 1);
INSERT INTO M_Moarefi (Code_MR, Code_MM, Code_M, Code_AM, Date_MR, Price, Matn, BGN)
VALUES (1, 1, 8, 81, '1393/05/01', 500000, 'عمل جراحي', 1), (7, 2, 12, 121, '1393/05/02', 0, 'ثبت نام', 1),
       (8, 3, 8, 82, '1393/05/03', 1000, 'موسسه بايگاني شده', 1), (9, 1, 8, 81, '1390/05/01', 1, 'بايگاني', 2),
       (10, 99, 8, 81, '1393/05/04', 1, 'بي موسسه', 1);

INSERT INTO G_Mored VALUES (1, 'درمان'), (2, 'مسكن');
INSERT INTO G_Vam (Code_V, Code_M, Date_S, Price_V, Num_G, Price_B, Name_Z, Fame_Z, ID_V_Mored, ID_M_SetN, BGN, BGM)
VALUES (1, 8, '1393/01/15', 10000000, 10, 1000000, 'احمد', 'ضامني', 1, 1, 1, 1),
       (2, 12, '1393/02/15', 5000000, 5, 1000000, 'محمود', 'كفيلي', 2, 1, 1, 1),
       (3, 8, '1392/01/15', 1, 1, 1, '', '', 1, 1, 1, 2),
       (4, 112, '1391/01/15', 2000000, 2, 1000000, 'رضا', 'ضامن', 1, 1, 2, 1),
       (5, 8, '1393/03/15', 1, 1, 1, '', '', 9, 1, 1, 1),
       (6, 8, '1393/04/15', 1, 1, 1, '', '', 1, 9, 1, 1);
INSERT INTO G_Ghest (Code_V, Price) VALUES (1, 1000000), (1, 1000000), (1, 1000000), (3, 1);

INSERT INTO M_JOP VALUES (1, 'بازنشسته'), (2, 'پزشك');
INSERT INTO M_Hami (Code_MH, Name_MH, Fame_MH, ID_M_JOP, Date_SMH, Date_EMH, Tel, Mobile, ID_AKx, P_ADD, Matn, BGN)
VALUES (1, 'حامي', 'يكم', 1, '1392/01/01', '1395/01/01', '0531', '09191234567', 1, 'پلاك 5', 'ماهانه', 1),
       (2, 'حامي', 'دوم', 2, '1393/01/01', '1394/01/01', '0532', '0919', 1, 'پلاك 6', '', 1),
       (3, 'بي', 'شغل', 9, '1393/01/01', '', '', '09190000003', 1, '', '', 1),
       (201, 'حامي', 'بايگاني', 1, '1380/01/01', '', '', '', 1, '', '', 2);
INSERT INTO M_Hami_E (Code_MHE, Code_MH, Code_AM, Code_M, Price, Matn, BGN)
VALUES (1, 1, 81, 8, 2000000, 'كفالت ماهانه', 1), (2, 2, 121, 12, 1500000, '', 1),
       (3, 1, 82, 8, 1, 'بايگاني', 2), (4, 99, 83, 8, 1, 'بي حامي', 1);
INSERT INTO M_Hami_D (Code_MHD, Code_MHE, Price_D, Matn, BGM)
VALUES (1, 1, 500000, 'فروردين', 1), (2, 1, 600000, 'ارديبهشت', 1), (3, 2, 700000, 'فروردين', 1), (4, 1, 1, 'بايگاني', 2);

INSERT INTO M_Natije VALUES (1, 'تاييد'), (2, 'رد');
INSERT INTO MP_Paziresh (Code_MP, Name_MP, Fame_MP, Hamsar_MP, Shenasname_MP, Date_MP, Code_MH, Matn_MP, BGM, BGN)
VALUES (1, 'زينب', 'كريمي', 'علي كريمي', 1234, '1393/07/01', 1, 'متقاضي جديد', 1, 1),
       (2, 'فاطمه', 'احمدي', '', 5678, '1393/07/02', 2, '', 1, 1),
       (3, 'وضعيت', 'دو', '', 1, '1393/07/03', 1, '', 2, 1),
       (4, 'بايگاني', 'شده', '', 1, '1393/07/04', 1, '', 1, 2),
       (5, 'بي', 'محقق', '', 1, '1393/07/05', 999, '', 1, 1);
INSERT INTO MP_Tahghigh (Code_MPT, Code_MP, Code_MH, Date_MPT, ID_M_Natije, Tahghigh, BGN)
VALUES (1, 1, 1, '1393/07/10', 1, 'بازديد اول', 1), (2, 1, 2, '1393/07/11', 2, 'بازديد دوم', 1),
       (3, 2, 1, '1393/07/12', 1, 'بازديد', 1), (4, 1, 1, '1393/07/13', 1, 'بايگاني', 2),
       (5, 1, 1, '1393/07/14', 9, 'بي نتيجه', 1);

INSERT INTO M_HG_Kasr (Code_HGK, Code_M, Code_AM, Date_ET, Price, IS_Block, Matn, BGN)
VALUES (1, 8, 81, '1393/08/01', 200000, 0, 'كسر وام', 1), (2, 12, 121, '1393/08/02', 1250000, 1, 'اضافه', 1),
       (3, 8, 81, '1390/08/01', 1, 0, 'بايگاني', 2), (4, 8, 999, '1393/08/03', 1, 0, 'بي عضو', 1);
INSERT INTO M_HG_Avamel (Code_HGA, Name_HGA, Price_HGA, Date_HGA_AZ, Date_HGA_TA, Num_HGA, Matn_HGA, BGN)
VALUES (1, 'مستمري چهار نفره', 4000000, '1393/01/01', '1393/12/29', 4, '', 1),
       (2, 'مستمري سه نفره', 3000000, '1392/01/01', '1392/12/29', 3, '', 0),
       (3, 'ويژه', 5000000, '1393/01/01', '1393/06/31', 4, '', 5),
       (4, 'حذف شده', 1, '1390/01/01', '1390/12/29', 4, '', -1),
       (5, 'بي وضعيت', 1, '1390/01/01', '1390/12/29', 4, '', NULL);
