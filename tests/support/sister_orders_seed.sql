-- Rows for the order lists, each showing one rule:
-- service invoices 1 (donor 12, lines 2 x 100 + 1 x 50), 2 (participating
-- donor 15), 3 (no lines: never listed), 4 (management level), 0 (never);
-- service orders 35 (lines 2 x 100 + 1 x 50, payments 100 + 50: 250
-- committed, 100 left), 36 (no payments: all 500 left), 37 (no lines), 38
-- (paid 300 on 100); payments 1, 2 of order 35, 3 of order 38, 4 archived,
-- 5 whose cashier is missing;
-- ceremony orders 1 (500,000, paid 200,000), 2 (nothing paid, deceased row
-- missing), 3 (wreath kind missing: never listed), 4 (archived); payments
-- 1, 2 of order 1, 3 archived, 4 whose cashier is missing, 5 of order 4;
-- sheep orders 1 (donor 12, 1,000 a kilo for 30 kilos, paid 10,000 +
-- 5,000), 2 (participating donor 7, slaughtered at 35 kilos and
-- delivered), 3 (archived, slaughtered), 4 (slaughter date empty), 5
-- (butcher missing), 6 (kind missing), 7 (no donor row); payments 1, 2 of
-- order 1, 3 archived, 4 whose cashier is missing, 5 of order 3.
SET search_path TO e_dorvik;

INSERT INTO KH_Khadamat (Code_KH, BABAT, Date_KH, Code_K, Code_KM, ID_K_SetN, Noe_BG) VALUES
    (0, 'صفر', '1393/10/01', 1, NULL, 1, 0), (1, 'تعمير', '1393/10/02', 12, NULL, 1, 0),
    (2, 'نقاشي', '1393/10/03', NULL, 15, 1, 0), (3, 'بي سطر', '1393/10/04', 1, NULL, 1, 0),
    (4, 'سطح بالا', '1393/10/05', 1, NULL, 1, 2);
INSERT INTO KH_Khadamat_DTL (Code_KH, Price, NUM) VALUES (0, 1, 1), (1, 100, 2), (1, 50, 1), (2, 1000, 1), (4, 7, 1);

INSERT INTO KT_Khadamat (Code_KTH, BABAT, Date_KTH, Code_K, Code_KM, ID_K_SetN) VALUES
    (35, 'سفارش تعمير', '1393/11/01', 12, NULL, 1), (36, 'بي پرداخت', '1393/11/02', NULL, 15, 1),
    (37, 'بي سطر', '1393/11/03', 1, NULL, 1), (38, 'بيش پرداخت', '1393/11/04', 1, NULL, 1);
INSERT INTO KT_Khadamat_DTL (Code_KTH, Price, NUM) VALUES (35, 100, 2), (35, 50, 1), (36, 500, 1), (38, 100, 1);
INSERT INTO KTH_Pardakht (Code_TPH, Code_KTH, Price, Date_TPH, Matn, Code_SN, BGN) VALUES
    (1, 35, 100, '1393/11/10', 'قسط اول', 1, 1), (2, 35, 50, '1393/11/20', 'قسط دوم', 1, 1),
    (3, 38, 300, '1393/11/21', 'يكجا', 1, 1), (4, 38, 0, '1393/11/22', 'بايگاني', 1, 2),
    (5, 38, 0, '1393/11/23', 'بي صندوقدار', 999, 1);

INSERT INTO KT_Taj VALUES (1, 'تاج گل');
INSERT INTO KT_Noe VALUES (1, 'ختم');
INSERT INTO KT_Marhom VALUES (1, 'مرحوم احمدي');
INSERT INTO KT_Marasem (Code_TJ, Date_TJ, ID_KT_Taj, ID_KT_Noe, ID_KT_Marhom, Marhom, Date_M, Price, Name_TJ, Mobile, Tel, ID_AKx, P_ADD, BGN) VALUES
    (1, '1393/08/01', 1, 1, 1, 'خانواده', '1393/08/03', 500000, 'رضا كريمي', '09120000101', '0211', 1, 'پلاك 9', 1),
    (2, '1393/08/02', 1, 1, 9, 'همكاران', '1393/08/04', 70000, 'حسن', '09120000102', '', 1, '', 1),
    (3, '1393/08/03', 9, 1, 1, '', '1393/08/05', 1, 'بي تاج', '', '', 1, '', 1),
    (4, '1393/08/04', 1, 1, 1, '', '1393/08/06', 1, 'بايگاني', '', '', 1, '', 2);
INSERT INTO KT_Pardakht (Code_TP, Code_TJ, Date_TP, Price, Matn, Code_SN, BGN) VALUES
    (1, 1, '1393/08/05', 150000, 'پيش پرداخت', 1, 1), (2, 1, '1393/08/06', 50000, 'قسط', 1, 1),
    (3, 1, '1393/08/07', 0, 'بايگاني', 1, 2), (4, 1, '1393/08/08', 0, 'بي صندوقدار', 999, 1),
    (5, 4, '1393/08/09', 1000, 'سفارش بايگاني', 1, 1);

INSERT INTO BB_Noe VALUES (1, 'گوسفند');
INSERT INTO BB_Ghasab VALUES (1, 'قصاب يك');
INSERT INTO BB_Sefaresh (Code_BB, Date_BB, Code_K, Code_KM, ID_BB_Noe, ID_K_SetN, Num_Zebh, Matn_BB, Price, Vazn, Zebh_Vazn,
                         Zebh_Date, Zebh_Pelak, ID_BB_Ghasab, Zebh_Matn, Tahvil_Date, Tahvil_Name, Tahvil_Vazn, Tahvil_Matn,
                         T_IS_Jigar, T_IS_Kale, T_IS_Ran, T_IS_Shaghe, BGN) VALUES
    (1, '1393/09/01', 12, NULL, 1, 1, 1, 'نذري', 1000, 30, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1),
    (2, '1393/09/02', NULL, 7, 1, 1, 2, 'عقيقه', 1000, 40, 35, '1393/09/05', 17, 1, 'سالم', '1393/09/06', 'حسن', 34, 'تحويل شد',
     true, true, false, false, 1),
    (3, '1393/09/03', 12, NULL, 1, 1, 1, 'بايگاني', 1000, 20, 20, '1393/09/07', 18, 1, 'ذبح', NULL, NULL, NULL, NULL,
     NULL, NULL, NULL, NULL, 2),
    (4, '1393/09/04', 12, NULL, 1, 1, 1, 'بي تاريخ', 1000, 10, 0, '', NULL, 1, '', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1),
    (5, '1393/09/05', 12, NULL, 1, 1, 1, 'بي قصاب', 1000, 10, 10, '1393/09/08', 19, 9, '', NULL, NULL, NULL, NULL,
     NULL, NULL, NULL, NULL, 1),
    (6, '1393/09/06', 12, NULL, 9, 1, 1, 'بي نوع', 1000, 10, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1),
    (7, '1393/09/07', 999, NULL, 1, 1, 1, 'بي خير', 1000, 10, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1);
INSERT INTO BB_Pardakht (Code_BBP, Code_BB, Date_BBP, Price, Matn, Code_SN, BGN) VALUES
    (1, 1, '1393/09/10', 10000, 'پيش پرداخت', 1, 1), (2, 1, '1393/09/11', 5000, 'قسط', 1, 1),
    (3, 1, '1393/09/12', 0, 'بايگاني', 1, 2), (4, 7, '1393/09/13', 1, 'بي صندوقدار', 999, 1),
    (5, 3, '1393/09/14', 1000, 'سفارش بايگاني', 1, 1);
