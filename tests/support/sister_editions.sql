-- What the lists of the donors and aid-recipients editions read of those
-- editions' databases, for the tests: their tables with the columns the
-- lists name, and their routines. It is loaded into the edition schema
-- after the dated upgrade, beside the boxes edition's tables, whose
-- functions (fold_yk, PaymentId_Meli, Get_Add) and address tables it uses.
--
-- The lists name several columns without a table alias (BGN, Radif,
-- Name_K_M, ID_G_Groh ...): the code tables here carry none of those names.
SET search_path TO e_dorvik;

-- --- code tables of the donors edition -------------------------------------------
CREATE TABLE K_Jop (ID_K_Jop integer PRIMARY KEY, Name_K_Jop varchar(50) NOT NULL);
CREATE TABLE K_X1 (ID_K_X1 integer PRIMARY KEY, Name_K_X1 varchar(50) NOT NULL);
CREATE TABLE KM_X1 (ID_KM_X1 integer PRIMARY KEY, Name_KM_X1 varchar(50) NOT NULL);
CREATE TABLE K_SetN (ID_K_SetN integer PRIMARY KEY, Name_K_SetN varchar(50) NOT NULL);
CREATE TABLE K_Mantaghe (ID_K_M integer PRIMARY KEY, Name_K_M varchar(50) NOT NULL);

-- --- donors ----------------------------------------------------------------------
CREATE TABLE K_Nemar (
    Code_K    bigint PRIMARY KEY,
    Name_K    varchar(50),
    Fame_K    varchar(50),
    Matn      varchar(255),
    Mobile    varchar(20),
    Fax       varchar(20),
    Tel       varchar(20),
    Date_S    varchar(10),
    ID_K_Jop  integer,
    ID_K_X1   integer,
    K_SM1     varchar(50),
    ID_G_Groh integer,
    ID_AKx    integer,
    P_ADD     varchar(100),
    Jens      smallint,
    BGN       smallint NOT NULL DEFAULT 1
);

CREATE TABLE K_Nemar_M (
    Code_KM   bigint PRIMARY KEY,
    Name_KM   varchar(50),
    Fame_KM   varchar(50),
    ID_AKx    integer,
    P_ADD     varchar(100),
    ID_K_M    integer,
    Radif     integer,
    Modat     integer,
    Price     numeric(19,4),
    Mobile    varchar(20),
    Tel       varchar(20),
    ID_K_Jop  integer,
    ID_K_SetN integer,
    ID_KM_X1  integer,
    KM_SM1    varchar(50),
    ID_G_Groh integer,
    Jens      smallint,
    BGN       smallint NOT NULL DEFAULT 1
);

-- --- cashiers and collectors -------------------------------------------------------
CREATE TABLE B_Dorvik (
    Code_SN  bigint PRIMARY KEY,
    Name_SN  varchar(50),
    Fame_SN  varchar(50),
    Code_H   bigint,
    Code_SFH bigint,
    BGN      smallint NOT NULL DEFAULT 1
);

CREATE TABLE K_Tahsildar (
    Code_KT bigint PRIMARY KEY,
    Name_KT varchar(100),
    Tel     varchar(20),
    Mobile  varchar(20),
    BGN     smallint NOT NULL DEFAULT 1
);

-- --- routines ----------------------------------------------------------------------
-- The address of a participating donor: the boxes edition's address without
-- a house number.
CREATE FUNCTION Get_Add(p_id_akx integer, p_add varchar) RETURNS varchar
LANGUAGE sql STABLE SET search_path FROM CURRENT
AS $$ SELECT Get_Add(p_id_akx, p_add, ''::varchar) $$;

-- --- the message queue ---------------------------------------------------------------
-- The sister editions' queue rows carry the key of the record's person
-- instead of a box code.
ALTER TABLE SMS_Send ALTER COLUMN Code_S DROP NOT NULL;
ALTER TABLE SMS_Send ADD COLUMN IF NOT EXISTS Code_K bigint, ADD COLUMN IF NOT EXISTS Code_KM bigint,
    ADD COLUMN IF NOT EXISTS Code_M bigint, ADD COLUMN IF NOT EXISTS Code_MH bigint,
    ADD COLUMN IF NOT EXISTS Code_TJ bigint;
