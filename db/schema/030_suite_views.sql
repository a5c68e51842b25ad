/*
 * Views and the selectable procedure through which the layouts and registers read
 * liquidations and payments. Their column names are what the queries rely on; what lies
 * beneath them may change with the suite.
 */

/* Liquidation movements: VADEM > 0 a liquidation, VADEM < 0 a reversal of the liquidation
 * NUMSUBA of the same commitment. */
CREATE VIEW VIEWLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, PRALM_TIPOFOLHA, HISTORICO) AS
SELECT L.PKEMP, L.NUMSUB, L.NUMSUBA, L.DATAE, L.VADEM, L.PRALM_TIPOFOLHA, L.HISTORICO
  FROM DESLIQ L;

/* Items of the liquidations, met by invoices on (PKEMP, NUMLIQ). */
CREATE VIEW VIEWLIQ_ITEM (PKEMP, NUMLIQ, ITEM, DESCR, UND, QTD, CADPRO, VLUNIT, VLTOTAL) AS
SELECT I.PKEMP, I.NUMLIQ, I.ITEM, I.DESCR, I.UND, I.QTD, I.CADPRO, I.VLUNIT, I.VLTOTAL
  FROM DESLIQ_ITEM I;

/* Payments made (scheduled ones without a date are left out); VAPAG < 0 a reversal. */
CREATE VIEW VIEWVAPAG (PKEMP, NUMSUB, NUMLIQ, DTPAG, VAPAG) AS
SELECT S.PKEMP, S.NUMSUB, S.NUMLIQ, S.DTPAG, S.VADEM
  FROM DESSUB S
 WHERE S.DTPAG IS NOT NULL;

COMMIT;

/* Payments made from DTINI to DTFIM (both included) with their payment order; ORDPG is
 * null for a payment without an order. */
SET TERM ^ ;

CREATE PROCEDURE VIEWVAPAG_ORDPG (DTINI DATE, DTFIM DATE)
RETURNS (
    PKEMP   INTEGER,
    NUMSUB  INTEGER,
    NUMLIQ  INTEGER,
    DTPAG   DATE,
    VAPAG   NUMERIC(15,2),
    ORDPG   INTEGER
)
AS
BEGIN
    FOR SELECT S.PKEMP, S.NUMSUB, S.NUMLIQ, S.DTPAG, S.VADEM, O.ORDPG
          FROM DESSUB S
          LEFT JOIN SUBORD O ON O.PKEMP = S.PKEMP AND O.NUMSUB = S.NUMSUB
         WHERE S.DTPAG BETWEEN :DTINI AND :DTFIM
         ORDER BY S.DTPAG, S.PKEMP, S.NUMSUB
          INTO :PKEMP, :NUMSUB, :NUMLIQ, :DTPAG, :VAPAG, :ORDPG
    DO
        SUSPEND;
END^

SET TERM ; ^

COMMIT;
