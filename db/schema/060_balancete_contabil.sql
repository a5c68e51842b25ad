/*
 * The accounting suite's ledger in the court's chart of accounts, which the accounting trial
 * balances read: the chart, its monthly balances per managing unit and the daily entries.
 * The suite keeps them; this system only reads them.
 *
 * On a revenue item, the resource code of its group and the managing unit that receives it.
 */

ALTER TABLE RECDIS ADD FONCODIGO VARCHAR(4), ADD CODLOREC VARCHAR(8);

/* The court's chart of accounts; D_C is the account's usual nature ("D" debit, "C" credit). */
CREATE TABLE CONPLA_TCE (
    BALCO  VARCHAR(15)  NOT NULL,
    D_C    VARCHAR(1),
    CONSTRAINT PK_CONPLA_TCE PRIMARY KEY (BALCO)
);

/* The balance of an account in a month, per managing unit (UG). A positive balance is a
 * debit balance. ISF tells financial ("F") from permanent ("P") accounts. */
CREATE TABLE CONPLA_TCE_MES (
    BALCO          VARCHAR(15)   NOT NULL,
    UG             VARCHAR(6)    NOT NULL,
    MES            SMALLINT      NOT NULL,
    ISF            VARCHAR(1),
    SALDO_INICIAL  NUMERIC(15,2) DEFAULT 0,
    DEBIT          NUMERIC(15,2) DEFAULT 0,
    CREDI          NUMERIC(15,2) DEFAULT 0,
    SALDO_FINAL    NUMERIC(15,2) DEFAULT 0,
    CONSTRAINT PK_CONPLA_TCE_MES PRIMARY KEY (BALCO, UG, MES),
    CONSTRAINT FK_CONPLA_TCE_MES_CONTA FOREIGN KEY (BALCO) REFERENCES CONPLA_TCE (BALCO),
    CONSTRAINT CK_CONPLA_TCE_MES_MES CHECK (MES BETWEEN 1 AND 12)
);

/* The daily entries. CONTA is the bank account (DESCON) of a cash entry; FICHA_REC and
 * FICHA_DES the revenue item and the expense allocation of a budget entry; FONRO the resource
 * detail; IE the suite's kind of entry (the bank-account balance leaves kinds 33 and 34 out). */
CREATE TABLE CONDIA_TCE (
    DATAE      DATE          NOT NULL,
    BALCO      VARCHAR(15)   NOT NULL,
    UG         VARCHAR(6),
    CONTA      VARCHAR(12),
    IE         VARCHAR(2),
    FICHA_REC  INTEGER,
    FICHA_DES  INTEGER,
    FONRO      VARCHAR(10),
    DEBIT      NUMERIC(15,2) DEFAULT 0,
    CREDI      NUMERIC(15,2) DEFAULT 0
);
CREATE INDEX IX_CONDIA_TCE_BALCO ON CONDIA_TCE (BALCO);
CREATE INDEX IX_CONDIA_TCE_FICHA_REC ON CONDIA_TCE (FICHA_REC);
CREATE INDEX IX_CONDIA_TCE_FICHA_DES ON CONDIA_TCE (FICHA_DES);
CREATE INDEX IX_CONDIA_TCE_CONTA ON CONDIA_TCE (CONTA);

COMMIT;
