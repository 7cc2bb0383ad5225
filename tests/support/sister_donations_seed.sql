-- Rows for the money and gift lists, each showing one rule:
-- books 1 (last serial 1000099), 2 (first serial 99, receipts handed out),
-- 3 (last serial 1990, only unused receipts), 4 (cashier missing), 0 (never listed);
-- receipts: 1 unused, 2 and 6 handed over, 3 settled, 4 settled with a cash
-- document issued for it, 5 settled on a missing account;
-- cash donations 1 (donor 12), 2 (participating donor 15 only), 3 (both
-- codes: the donor 15 shows), 4 (cashier missing), 5 (management level), 6
-- (archived), 7 (donor row missing), 8 (the document of receipt 4);
-- cash from collectors 1, 2 (archived), 3 (collector missing);
-- cheques 1 (three lines, 600), 2 (no lines), 3 (one line of 600), 4 (archived);
-- goods donations 1 (2500 in two items), 2 (archived), 3 (participating
-- donor 7), 101..220 without items;
-- pledges 1 issued, 2 received, 3 to visit again, 4 unpaid, 5 (type
-- missing), 6 (state 0), 7 (management level).
SET search_path TO e_dorvik;
INSERT INTO K_NG VALUES (1, 'قبض عمومي');
INSERT INTO KN_X1 VALUES (1, 'نقدي ويژه');
INSERT INTO K_NBedehi VALUES (1, 'ماهانه');

INSERT INTO K_D_Ghabz VALUES (0, 'صفر', 1, 1, '1393/01/01', 0, 0, ''),
    (1, 'دسته يك', 1, 1, '1393/01/02', 1000001, 1000099, 'اول'),
    (2, 'دسته دو', 1, 2, '1393/01/03', 99, 150, ''),
    (3, 'دسته سه', 1, 3, '1393/01/04', 1000, 1990, ''),
    (4, 'بي صندوقدار', 1, 999, '1393/01/05', 5000, 5099, '');
INSERT INTO K_Ghabz (ID_Ghabz, SN, ID_K_D_Ghabz, BGN, Code_KT, Date_T, Matn_T, ID_K_SetN, Price, Date_S, Matn_S) VALUES
    (1, 1000001, 1, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (2, 1000002, 1, 2, 1, '1393/02/01', 'تحويل', NULL, NULL, NULL, NULL),
    (3, 1000003, 1, 5, 1, '1393/02/01', 'تحويل', 1, 50000, '1393/02/10', 'تسويه'),
    (4, 1000004, 1, 5, 1, '1393/02/01', 'تحويل', 1, 70000, '1393/02/10', 'با سند'),
    (5, 1000005, 1, 5, 1, '1393/02/01', 'تحويل', 9, 10, '1393/02/10', 'بي حساب'),
    (6, 100, 2, 2, 2, '1393/02/02', 'تحويل دو', NULL, NULL, NULL, NULL),
    (7, 1000, 3, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL);

INSERT INTO B_Naghd (Code_N, Matn, Code_SN, ID_K_SetN, Price, Date_N, Code_K, Code_KM, ID_KN_X1, BGN, Noe_BG, ID_Ghabz) VALUES
    (1, 'نقدي', 1, 1, 120000, '1393/03/01', 12, NULL, 1, 1, 0, NULL),
    (2, 'مشاركتي', 1, 1, 1000, '1393/03/02', NULL, 15, NULL, 1, 0, NULL),
    (3, 'هر دو', 1, 1, 2000, '1393/03/03', 15, 7, NULL, 1, 0, NULL),
    (4, 'بي صندوقدار', 999, 1, 3000, '1393/03/04', 1, NULL, NULL, 1, 0, NULL),
    (5, 'سطح بالا', 1, 1, 4000, '1393/03/05', 1, NULL, NULL, 1, 2, NULL),
    (6, 'بايگاني', 1, 1, 5000, '1393/03/06', 1, NULL, NULL, 2, 0, NULL),
    (7, 'خير حذف شده', 1, 1, 6000, '1393/03/07', 999, NULL, NULL, 1, 0, NULL),
    (8, 'سند قبض', 1, 1, 70000, '1393/02/10', 1, NULL, NULL, 1, 0, 4);

INSERT INTO B_Tasvie VALUES (1, 'واريز', 1, 'ف-12', 90000, '1393/04/01', 1, NULL, 1),
    (2, 'بايگاني', 1, '13', 1, '1393/04/02', 1, NULL, 2),
    (3, 'بي تحصيلدار', 1, '14', 1, '1393/04/03', 999, NULL, 1);

INSERT INTO K_Check (Code_Ch, Matn, Date_Ch, Code_K, Code_KM, ID_KN_X1, BGN, Noe_BG) VALUES
    (1, 'سه برگ', '1393/05/01', 12, NULL, 1, 1, 0), (2, 'بي سطر', '1393/05/02', 1, NULL, NULL, 1, 0),
    (3, 'يك برگ', '1393/05/03', NULL, 15, NULL, 1, 0), (4, 'بايگاني', '1393/05/04', 1, NULL, NULL, 2, 0);
INSERT INTO K_Check_Dtl (Code_Ch, Price) VALUES (1, 100), (1, 200), (1, 300), (3, 600), (4, 1);

INSERT INTO A_Faktor (Code_F, Matn, Date_F, Code_K, Code_KM, BGN, Noe_BG) VALUES
    (1, 'برنج', '1393/06/01', 12, NULL, 1, 0), (2, 'بايگاني', '1393/06/02', 1, NULL, 2, 0),
    (3, 'روغن', '1393/06/03', NULL, 7, 1, 0);
INSERT INTO A_Faktor (Code_F, Matn, Date_F, Code_K, BGN) SELECT g, 'كالا', '1393/06/10', 1, 1 FROM generate_series(101, 220) g;
INSERT INTO A_Faktor_Dtl (Code_F, Fee, Num) VALUES (1, 1000, 2), (1, 500, 1);

INSERT INTO K_Bedehi (Code_B, BGN, Matn, Matn2, ID_K_NBedehi, ID_K_SetN, Price, Date_B, Code_K, Code_KM, Date_V, Noe_BG) VALUES
    (1, 1, 'ساخت', 'اول', 1, 1, 100000, '1393/07/01', 12, NULL, NULL, 0),
    (2, 9, 'ساخت', 'دوم', 1, 1, 200000, '1393/07/02', NULL, 15, '1393/07/05', 0),
    (3, 2, 'ساخت', 'سوم', 1, 1, 300000, '1393/07/03', 1, NULL, '1393/07/05', 0),
    (4, 10, 'ساخت', 'چهارم', 1, 1, 400000, '1393/07/04', 1, NULL, '1393/07/05', 0),
    (5, 1, 'بي نوع', '', 9, 1, 1, '1393/07/05', 1, NULL, NULL, 0),
    (6, 0, 'صفر', '', 1, 1, 1, '1393/07/06', 1, NULL, NULL, 0),
    (7, 1, 'سطح بالا', '', 1, 1, 1, '1393/07/07', 1, NULL, NULL, 2);
