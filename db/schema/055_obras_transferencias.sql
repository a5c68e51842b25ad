/*
 * What the transfers file reads beyond the revenue tables: the budgeted value of a revenue
 * item (TOTOR) and, on a budget row, the FICHA and the power it belongs to (the function and
 * the unit name of a transfer come from there).
 */

ALTER TABLE RECDIS ADD TOTOR NUMERIC(15,2) DEFAULT 0;
ALTER TABLE DESORC ADD FICHA INTEGER, ADD PODER VARCHAR(2);

COMMIT;

CREATE INDEX IX_DESORC_FICHA ON DESORC (FICHA);

COMMIT;
