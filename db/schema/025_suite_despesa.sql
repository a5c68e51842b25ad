/*
 * Expense documents of the accounting suite. A commitment (DESPES, key PKEMP) is charged
 * to an allocation (DESDIS.FICHA) and owed to a creditor (DESFOR.CODIF). Its liquidations
 * (DESLIQ) and payments (DESSUB) are numbered within it; a payment names the liquidation
 * it pays in NUMLIQ, and its payment order lives in SUBORD. Annulments and reversals are
 * rows with a negative amount.
 *
 * The layouts read liquidations and payments only through the views and the procedure of
 * 030_suite_views.sql, never through DESLIQ directly.
 */

CREATE TABLE DESPES (
    PKEMP            INTEGER      NOT NULL,
    NEMPG            INTEGER      NOT NULL,   -- commitment number shown to the user
    FICHA            INTEGER      NOT NULL,
    CODIF            INTEGER,
    DATAE            DATE         NOT NULL,
    VADEM            NUMERIC(15,2) NOT NULL,  -- negative for an annulment
    CATEC            VARCHAR(12),
    ELEMENTO         VARCHAR(2),              -- expense element ("14" daily allowances)
    PRALM_TIPOFOLHA  VARCHAR(20),             -- payroll kind, first two characters ("AN"...)
    CODOBRA          INTEGER,                 -- public work (PRALM_OBRA.CODIGO_OBR), if any
    CONTRATO         VARCHAR(15),             -- contract (CONTRATOS.CODIGO), if any
    HISTORICO        VARCHAR(255),
    PRODU            VARCHAR(510),            -- history written on the commitment note
    TPEM             VARCHAR(2),              -- kind: OR ordinary, GL global, ES estimated
    SATUA            NUMERIC(15,2),           -- allocation balance after this document
    PKEMPA           INTEGER,                 -- an annulment: the commitment it annuls
    NUMLIC           VARCHAR(15),             -- CADLIC.NUMLIC
    LICIT            VARCHAR(20),             -- procurement kind of the commitment (D, I...)
    ANO_RESTO        VARCHAR(4),              -- year of an unpaid balance carried over
    CATEGORIA        VARCHAR(2),
    GRUPO            VARCHAR(2),
    DTPAG            DATE,                    -- date of its first payment
    CONSTRAINT PK_DESPES PRIMARY KEY (PKEMP),
    CONSTRAINT FK_DESPES_DESDIS FOREIGN KEY (FICHA) REFERENCES DESDIS (FICHA),
    CONSTRAINT FK_DESPES_DESFOR FOREIGN KEY (CODIF) REFERENCES DESFOR (CODIF)
);
CREATE INDEX IX_DESPES_DATAE ON DESPES (DATAE);
CREATE INDEX IX_DESPES_NEMPG ON DESPES (NEMPG);

/* Liquidations. A reversal has a negative VADEM and names the reversed liquidation in
 * NUMSUBA. */
CREATE TABLE DESLIQ (
    PKEMP            INTEGER      NOT NULL,
    NUMSUB           INTEGER      NOT NULL,
    DATAE            DATE         NOT NULL,
    VADEM            NUMERIC(15,2) NOT NULL,
    NUMSUBA          INTEGER,
    PRALM_TIPOFOLHA  VARCHAR(20),
    HISTORICO        VARCHAR(255),
    CONSTRAINT PK_DESLIQ PRIMARY KEY (PKEMP, NUMSUB),
    CONSTRAINT FK_DESLIQ_DESPES FOREIGN KEY (PKEMP) REFERENCES DESPES (PKEMP)
);
CREATE INDEX IX_DESLIQ_DATAE ON DESLIQ (DATAE);

/* Items of a liquidation (the goods and services of its invoice). */
CREATE TABLE DESLIQ_ITEM (
    PKEMP    INTEGER      NOT NULL,
    NUMLIQ   INTEGER      NOT NULL,
    ITEM     INTEGER      NOT NULL,
    DESCR    VARCHAR(255),
    UND      VARCHAR(6),
    QTD      NUMERIC(15,4),
    CADPRO   VARCHAR(20),                 -- product code (NCM)
    VLUNIT   NUMERIC(15,4),
    VLTOTAL  NUMERIC(15,2),
    CONSTRAINT PK_DESLIQ_ITEM PRIMARY KEY (PKEMP, NUMLIQ, ITEM),
    CONSTRAINT FK_DESLIQ_ITEM_DESLIQ FOREIGN KEY (PKEMP, NUMLIQ) REFERENCES DESLIQ (PKEMP, NUMSUB)
);

/* Payments: the pair (PKEMP, NUMSUB) is the payment, NUMLIQ the liquidation it pays,
 * DTPAG its date (null while only scheduled). */
CREATE TABLE DESSUB (
    PKEMP    INTEGER      NOT NULL,
    NUMSUB   INTEGER      NOT NULL,
    NUMLIQ   INTEGER,
    DTPAG    DATE,
    VADEM    NUMERIC(15,2) NOT NULL,
    CONSTRAINT PK_DESSUB PRIMARY KEY (PKEMP, NUMSUB),
    CONSTRAINT FK_DESSUB_DESPES FOREIGN KEY (PKEMP) REFERENCES DESPES (PKEMP)
);
CREATE INDEX IX_DESSUB_DTPAG ON DESSUB (DTPAG);

/* Payment orders. */
CREATE TABLE SUBORD (
    PKEMP   INTEGER  NOT NULL,
    NUMSUB  INTEGER  NOT NULL,
    ORDPG   INTEGER  NOT NULL,
    DATA    DATE,
    CONSTRAINT PK_SUBORD PRIMARY KEY (PKEMP, NUMSUB),
    CONSTRAINT FK_SUBORD_DESSUB FOREIGN KEY (PKEMP, NUMSUB) REFERENCES DESSUB (PKEMP, NUMSUB)
);

COMMIT;
