-- The aid-recipients edition's files, members, researchers and the aid
-- handed out, for the tests of their lists: aid-recipient files with their
-- code tables, family members and the per-run working copy of one file's
-- members (Tmp_Afrad, filled by Ins_Afrad), diabetes records and
-- attachments, researchers, research records, credits, service invoices,
-- cheques paid, cash aid, goods remittances and baskets, requests and
-- distributions; and the routines those lists call. Loaded after
-- sister_editions.sql and sister_donations.sql: the aid edition keeps its
-- cash documents in B_Naghd and its remittances in A_Faktor, so those
-- tables get the aid edition's columns here.
SET search_path TO e_dorvik;

-- --- code tables -------------------------------------------------------------------
CREATE TABLE M_Khadamat (ID_M_Khadamat integer PRIMARY KEY, Name_M_Khadamat varchar(50) NOT NULL);
CREATE TABLE M_Sahm (ID_M_Sahm integer PRIMARY KEY, Name_M_Sahm varchar(50) NOT NULL);
CREATE TABLE M_Parvandeh (ID_M_Parvandeh integer PRIMARY KEY, Name_M_Parvandeh varchar(50) NOT NULL);
CREATE TABLE M_Elat (ID_M_Elat integer PRIMARY KEY, Name_M_Elat varchar(50) NOT NULL);
CREATE TABLE M_X1 (ID_M_X1 integer PRIMARY KEY, Name_M_X1 varchar(50) NOT NULL);
CREATE TABLE M_X2 (ID_M_X2 integer PRIMARY KEY, Name_M_X2 varchar(50) NOT NULL);
CREATE TABLE M_Vaziat (ID_M_Vaziat integer PRIMARY KEY, Name_M_Vaziat varchar(50) NOT NULL);
CREATE TABLE M_Tahsilat (ID_M_Tahsilat integer PRIMARY KEY, Name_M_Tahsilat varchar(50) NOT NULL);
CREATE TABLE M_Jesm (ID_M_Jesm integer PRIMARY KEY, Name_M_Jesm varchar(50) NOT NULL);
CREATE TABLE M_Nesbat (ID_M_Nesbat integer PRIMARY KEY, Name_M_Nesbat varchar(50) NOT NULL); -- 1: the head
CREATE TABLE Jens (ID_Jens integer PRIMARY KEY, Name_Jens varchar(10) NOT NULL);
CREATE TABLE M_SetN (ID_M_SetN integer PRIMARY KEY, Name_M_SetN varchar(50) NOT NULL);
CREATE TABLE M_MG (ID_M_MG integer PRIMARY KEY, Name_M_MG varchar(50) NOT NULL);
CREATE TABLE M_SNatije (ID_M_SNatije integer PRIMARY KEY, Name_M_SNatije varchar(50) NOT NULL);

-- --- files and their members ---------------------------------------------------------
CREATE TABLE M_Halvo (
    Code_M         bigint PRIMARY KEY,
    Matn           varchar(255),
    ID_AKx         integer,
    P_ADD          varchar(100),
    ID_M_Khadamat  integer,
    ID_M_Sahm      integer,
    ID_M_Parvandeh integer,
    ID_M_Elat      integer,
    ID_M_X1        integer,
    ID_M_X2        integer,
    M_XM1          varchar(50),
    Mobile         varchar(20),
    BGN            smallint NOT NULL DEFAULT 1,
    BGM            smallint NOT NULL DEFAULT 1
);

CREATE TABLE M_Afrad (
    Code_AM       bigint PRIMARY KEY,
    Code_M        bigint NOT NULL,
    Name_AM       varchar(50),
    Fame_AM       varchar(50),
    Date_T        varchar(10),
    Matn          varchar(255),
    ID_M_Vaziat   integer,
    ID_M_Tahsilat integer,
    ID_M_Jesm     integer,
    ID_M_Sahm     integer,
    ID_Jens       integer,
    ID_M_Nesbat   integer,
    M_XM2         varchar(50),
    ID_M_X2       integer
);

-- The working copy of one file's members, one per run (ID_SYS: the run's number).
CREATE TABLE Tmp_Afrad (LIKE M_Afrad, ID_SYS bigint NOT NULL, PRIMARY KEY (ID_SYS, Code_AM));

CREATE VIEW V_M_Afrad AS
SELECT A.Code_AM, A.Code_M, A.Name_AM, A.Fame_AM, A.Date_T, A.Matn, V.Name_M_Vaziat, T.Name_M_Tahsilat, J.Name_M_Jesm,
       S.Name_M_Sahm, G.Name_Jens, N.Name_M_Nesbat, A.ID_M_Nesbat, A.M_XM2, X.Name_M_X2
  FROM M_Afrad A LEFT JOIN M_Vaziat V ON A.ID_M_Vaziat = V.ID_M_Vaziat
  LEFT JOIN M_Tahsilat T ON A.ID_M_Tahsilat = T.ID_M_Tahsilat LEFT JOIN M_Jesm J ON A.ID_M_Jesm = J.ID_M_Jesm
  LEFT JOIN M_Sahm S ON A.ID_M_Sahm = S.ID_M_Sahm LEFT JOIN Jens G ON A.ID_Jens = G.ID_Jens
  LEFT JOIN M_Nesbat N ON A.ID_M_Nesbat = N.ID_M_Nesbat LEFT JOIN M_X2 X ON A.ID_M_X2 = X.ID_M_X2;

CREATE VIEW V_M_tmp_Afrad AS
SELECT A.Code_AM, A.Code_M, A.Name_AM, A.Fame_AM, A.Date_T, A.Matn, V.Name_M_Vaziat, T.Name_M_Tahsilat, J.Name_M_Jesm,
       S.Name_M_Sahm, G.Name_Jens, N.Name_M_Nesbat, A.ID_M_Nesbat, A.M_XM2, X.Name_M_X2, A.ID_SYS
  FROM Tmp_Afrad A LEFT JOIN M_Vaziat V ON A.ID_M_Vaziat = V.ID_M_Vaziat
  LEFT JOIN M_Tahsilat T ON A.ID_M_Tahsilat = T.ID_M_Tahsilat LEFT JOIN M_Jesm J ON A.ID_M_Jesm = J.ID_M_Jesm
  LEFT JOIN M_Sahm S ON A.ID_M_Sahm = S.ID_M_Sahm LEFT JOIN Jens G ON A.ID_Jens = G.ID_Jens
  LEFT JOIN M_Nesbat N ON A.ID_M_Nesbat = N.ID_M_Nesbat LEFT JOIN M_X2 X ON A.ID_M_X2 = X.ID_M_X2;

-- The run's copy of a file's members: this run's earlier copy goes first.
CREATE FUNCTION Ins_Afrad(p_code_m bigint, p_id_sys bigint) RETURNS void
LANGUAGE sql VOLATILE SET search_path FROM CURRENT
AS $$
DELETE FROM Tmp_Afrad WHERE ID_SYS = p_id_sys;
INSERT INTO Tmp_Afrad SELECT A.*, p_id_sys FROM M_Afrad A WHERE A.Code_M = p_code_m;
$$;

-- The name of a file's head (relation 1; the first such member), and the
-- size of the family (the second argument, 1: every member).
CREATE FUNCTION Name_Halvo(p_code_m bigint) RETURNS varchar
LANGUAGE sql STABLE SET search_path FROM CURRENT
AS $$ SELECT Name_AM || ' ' || Fame_AM FROM M_Afrad WHERE Code_M = p_code_m AND ID_M_Nesbat = 1 ORDER BY Code_AM LIMIT 1 $$;
CREATE FUNCTION Num_Afrad(p_code_m bigint, p_noe integer) RETURNS integer
LANGUAGE sql STABLE SET search_path FROM CURRENT
AS $$ SELECT count(*)::integer FROM M_Afrad WHERE Code_M = p_code_m $$;

CREATE TABLE M_Dyabet (
    ID_DA     integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    Code_M    bigint,
    Code_AM   bigint NOT NULL,
    Sale_Et   smallint NOT NULL,
    ID_M_Bime smallint NOT NULL,
    Sale_Ozv  smallint NOT NULL,
    Mobtala   varchar(15) NOT NULL,
    Avarez    varchar(10) NOT NULL,
    Daro      varchar(10) NOT NULL,
    Bimary    varchar(20) NOT NULL,
    Olaviat   smallint NOT NULL,
    Control   smallint NOT NULL,
    Price     integer NOT NULL,
    Code_D    integer NOT NULL,
    Matn      varchar(250) NOT NULL,
    BGN       smallint NOT NULL
);

CREATE TABLE M_Peyvast (
    ID_P    integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    Code_M  bigint,
    Code_AM bigint NOT NULL,
    Noe_P   smallint NOT NULL,
    Dir_P   varchar(150) NOT NULL,
    Matn    varchar(250) NOT NULL
);

-- --- researchers and what they record -------------------------------------------------
CREATE TABLE M_Mohaghegh (
    Code_MH bigint PRIMARY KEY,
    Name_MH varchar(100),
    Tel     varchar(20),
    Mobile  varchar(20),
    BGN     smallint NOT NULL DEFAULT 1
);

CREATE TABLE M_Tahghigh (
    Code_MG  bigint PRIMARY KEY,
    Tahghigh varchar(500),
    Code_M   bigint,
    Code_AM  bigint,
    Code_MH  bigint,
    ID_M_MG  integer,
    Date_MG  varchar(10),
    BGN      smallint NOT NULL DEFAULT 1
);

CREATE TABLE M_Etebar (
    Code_ET bigint PRIMARY KEY,
    Matn    varchar(255),
    Code_M  bigint,
    Code_AM bigint,
    Code_MH bigint,
    Date_ET varchar(10),
    Price   numeric(19,4),
    BGN     smallint NOT NULL DEFAULT 1
);

CREATE TABLE M_Darkhast (
    Code_ED      bigint PRIMARY KEY,
    Code_M       bigint,
    Code_AM      bigint,
    ID_M_MG      integer,
    Date_ED      varchar(10),
    ID_M_SNatije integer,
    Price        numeric(19,4),
    Code_MH      bigint,
    Matn         varchar(255),
    BGN          smallint NOT NULL DEFAULT 1
);

-- --- what the files receive -----------------------------------------------------------
-- Service invoices are the donors edition's table too: each edition fills
-- its own columns.
CREATE TABLE IF NOT EXISTS KH_Khadamat (Code_KH bigint PRIMARY KEY);
ALTER TABLE KH_Khadamat ADD COLUMN IF NOT EXISTS BABAT varchar(255), ADD COLUMN IF NOT EXISTS Date_KH varchar(10),
    ADD COLUMN IF NOT EXISTS Code_M bigint, ADD COLUMN IF NOT EXISTS Code_AM bigint,
    ADD COLUMN IF NOT EXISTS ID_M_SetN integer;
CREATE TABLE IF NOT EXISTS KH_Khadamat_DTL (ID_KH_DTL integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    Code_KH bigint NOT NULL REFERENCES KH_Khadamat ON DELETE CASCADE, Price numeric(19,4) NOT NULL, NUM numeric(19,4) NOT NULL);

CREATE TABLE M_Check (
    Code_Ch   bigint PRIMARY KEY,
    Matn      varchar(255),
    Date_SC   varchar(10),
    SN_Ch     bigint,
    Price     numeric(19,4),
    Date_Ch   varchar(10),
    Code_M    bigint,
    ID_M_SetN integer,
    BGN       smallint NOT NULL DEFAULT 1
);

ALTER TABLE B_Naghd ADD COLUMN Code_M bigint, ADD COLUMN ID_M_SetN integer;
-- the cash aid: the documents paid to a file
CREATE VIEW V_M_Naghd AS
SELECT N.Code_N, N.Code_M, Name_Halvo(N.Code_M) AS Name_Halvo, N.Date_N, N.Price, S.Name_M_SetN, N.Matn, N.BGN
  FROM B_Naghd N INNER JOIN M_SetN S ON N.ID_M_SetN = S.ID_M_SetN WHERE N.Code_M IS NOT NULL;

ALTER TABLE A_Faktor ADD COLUMN Code_M bigint;
CREATE TABLE A_FFaktor (ID_FF integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    Code_F bigint NOT NULL REFERENCES A_Faktor ON DELETE CASCADE, Name_Kala varchar(100) NOT NULL,
    Tedad numeric(19,4) NOT NULL, Fee numeric(19,4) NOT NULL);
-- a remittance's items, as its printouts read them
-- (each edition has a view of this name in its own database; in this one
-- schema the view serves both: the donors' goods lines, then the
-- remittances' items, each with the other edition's columns empty)
DROP VIEW V_A_Faktor;
CREATE VIEW V_A_Faktor AS
SELECT F.Code_F, F.Date_F, F.Matn, COALESCE(F.Code_K, F.Code_KM) AS Code_KH,
       COALESCE(K.Name_K || ' ' || K.Fame_K, KM.Name_KM || ' ' || KM.Fame_KM) AS Name_KH,
       D.ID_F_Dtl, D.Fee, D.Num, D.Fee * D.Num AS Price,
       F.Code_M, NULL::varchar AS Name_Halvo, NULL::integer AS ID_FF, NULL::varchar AS Name_Kala, NULL::numeric AS Tedad
  FROM A_Faktor F INNER JOIN A_Faktor_Dtl D ON F.Code_F = D.Code_F
  LEFT JOIN K_Nemar K ON F.Code_K = K.Code_K LEFT JOIN K_Nemar_M KM ON F.Code_KM = KM.Code_KM
UNION ALL
SELECT F.Code_F, F.Date_F, F.Matn, NULL, NULL, NULL, I.Fee, I.Tedad, I.Tedad * I.Fee,
       F.Code_M, Name_Halvo(F.Code_M), I.ID_FF, I.Name_Kala, I.Tedad
  FROM A_Faktor F INNER JOIN A_FFaktor I ON F.Code_F = I.Code_F;

CREATE TABLE A_Sabad (
    Code_Sb bigint PRIMARY KEY,
    Name_Sb varchar(100),
    Date_Sb varchar(10),
    ID_U    integer,
    Matn    varchar(255),
    BGN     smallint NOT NULL DEFAULT 1
);

CREATE TABLE A_Tozie (
    Code_TZ bigint PRIMARY KEY,
    Code_M  bigint,
    Date_TZ varchar(10),
    Date_TG varchar(10),
    Matn    varchar(255),
    BGN     smallint NOT NULL DEFAULT 1
);
