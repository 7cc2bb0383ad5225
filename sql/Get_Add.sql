-- The printable address of a box or person: region - street - rest of the
-- address, then the house number. A street or region that is not found, or a
-- null rest or house number, gives null. Widths: rest 100, house number 15,
-- house-number part 20, result 110 characters.
CREATE OR REPLACE FUNCTION Get_Add(p_id_akx integer, p_add varchar, p_pelak varchar) RETURNS varchar
LANGUAGE plpgsql STABLE
SET search_path FROM CURRENT
AS $$
DECLARE
    rest        varchar(100) := left(p_add, 100);
    plate       varchar(15) := left(p_pelak, 15);
    street      text;
    region      smallint;
    region_name text;
    house       varchar(20);
BEGIN
    SELECT K.ID_AM, K.Name_AK INTO region, street FROM AD_Koche K WHERE K.ID_AKx = p_id_akx;
    SELECT M.Name_AM INTO region_name FROM AD_Mantaghe M WHERE M.ID_AM = region;
    house := left(CASE WHEN plate = '' THEN '' ELSE ' پلاك ' || plate END, 20);
    RETURN left(region_name || ' - ' || street || CASE WHEN rest <> '' THEN ' - ' ELSE '' END || rest || house, 110);
END
$$;
