/*
 * Budget and accounts of the accounting suite: resource groups, the expense allocations
 * and revenue items of the budget, the extra-budget accounts and the bank accounts.
 * The court-code columns (FONGRUPOTCE, BALCO_TCE, ORGAO_TCE, UNIDADE_TCE,
 * COD_RELACIONAMENTO_TCE) are written by this system's code-relation screens.
 */

/* Resource groups; FONGRUPOTCE is the court's code of the group. */
CREATE TABLE FONGRUPO (
    FONGRUPO      VARCHAR(3)  NOT NULL,
    FONGRUPODESC  VARCHAR(70) NOT NULL,
    FONGRUPOTCE   VARCHAR(3),
    FONTIPO       INTEGER,                -- 1 ordinary resources, 2 earmarked
    CONSTRAINT PK_FONGRUPO PRIMARY KEY (FONGRUPO)
);

/* Earmarking groups and codes of the bank accounts (joined, none of their names read). */
CREATE TABLE VINGRUPO (
    VINGRUPO  VARCHAR(3)  NOT NULL,
    CONSTRAINT PK_VINGRUPO PRIMARY KEY (VINGRUPO)
);

CREATE TABLE VINCODIGO (
    VINGRUPO   VARCHAR(3)  NOT NULL,
    VINCODIGO  VARCHAR(4)  NOT NULL,
    CONSTRAINT PK_VINCODIGO PRIMARY KEY (VINGRUPO, VINCODIGO),
    CONSTRAINT FK_VINCODIGO_VINGRUPO FOREIGN KEY (VINGRUPO) REFERENCES VINGRUPO (VINGRUPO)
);

/* ---------------------------------------------------------------------------------------
 * EXTRA: extra-budget accounts (deposits, withholdings, unpaid balances of earlier years).
 * An account is used by an extra-budget expense allocation and an extra-budget revenue
 * item, both pointing at it through FICHA_EXTRA.
 * ------------------------------------------------------------------------------------- */
CREATE TABLE EXTRA (
    EXTRA          INTEGER      NOT NULL,
    EMPRESA        INTEGER      NOT NULL,
    BALCO          VARCHAR(6),             -- ledger code
    BALCO_TCE      VARCHAR(20),            -- court's extra-budget account code
    DESCRICAO      VARCHAR(80),
    SALDO_INICIAL  NUMERIC(15,2) DEFAULT 0,
    CONSTRAINT PK_EXTRA PRIMARY KEY (EXTRA),
    CONSTRAINT FK_EXTRA_TABEMPRESA FOREIGN KEY (EMPRESA) REFERENCES TABEMPRESA (EMPRESA)
);

/* ---------------------------------------------------------------------------------------
 * DESDIS: expense allocations ("fichas") of the budget. EXTRA = 'N' for budget
 * allocations, 'S' for the extra-budget ones (FICHA_EXTRA then names the account).
 * PROJATIV holds the kind (1 project, 2 activity, 0 special operation) and the number.
 * ------------------------------------------------------------------------------------- */
CREATE TABLE DESDIS (
    FICHA        INTEGER      NOT NULL,
    EMPRESA      INTEGER      NOT NULL,
    PODER        VARCHAR(2),
    ORGAO        VARCHAR(3),
    UNIDADE      VARCHAR(2),
    FUNCAO       VARCHAR(2),
    SUBFUNCAO    VARCHAR(3),
    PROGRAMA     VARCHAR(4),
    PROJATIV     VARCHAR(4),
    ACAO         VARCHAR(4),
    CATEC        VARCHAR(12),
    FONGRUPO     VARCHAR(3),
    FONCODIGO    VARCHAR(4),
    FONRO        VARCHAR(10),              -- resource detail code
    CODLO        VARCHAR(8),               -- managing unit that spends it
    EXTRA        VARCHAR(1)   DEFAULT 'N' NOT NULL,
    FICHA_EXTRA  INTEGER,
    BALCO        VARCHAR(6),
    BALCO_TCE    VARCHAR(20),              -- court's code of an extra-budget allocation
    DOTAC        NUMERIC(15,2) DEFAULT 0,  -- initial appropriation
    CREDITO      VARCHAR(2),               -- "EX": opened by an extraordinary credit
    CONSTRAINT PK_DESDIS PRIMARY KEY (FICHA),
    CONSTRAINT FK_DESDIS_TABEMPRESA FOREIGN KEY (EMPRESA) REFERENCES TABEMPRESA (EMPRESA),
    CONSTRAINT FK_DESDIS_TABUNIDADE FOREIGN KEY (PODER, ORGAO, UNIDADE)
        REFERENCES TABUNIDADE (PODER, ORGAO, UNIDADE),
    CONSTRAINT FK_DESDIS_FONGRUPO FOREIGN KEY (FONGRUPO) REFERENCES FONGRUPO (FONGRUPO),
    CONSTRAINT FK_DESDIS_EXTRA FOREIGN KEY (FICHA_EXTRA) REFERENCES EXTRA (EXTRA),
    CONSTRAINT CK_DESDIS_EXTRA CHECK (EXTRA IN ('N', 'S'))
);
CREATE INDEX IX_DESDIS_EMPRESA_EXTRA ON DESDIS (EMPRESA, EXTRA);

/* RECDIS: revenue items of the budget, EXTRA = 'S' for extra-budget receipts.
 * ORGAOREC/UNIDADEREC are the organ and unit that receive the revenue. */
CREATE TABLE RECDIS (
    FICHA        INTEGER      NOT NULL,
    EMPRESA      INTEGER      NOT NULL,
    CODRE        VARCHAR(13),              -- revenue classification
    ORGAOREC     VARCHAR(3),
    UNIDADEREC   VARCHAR(2),
    FONGRUPO     VARCHAR(3),
    FONRO        VARCHAR(10),              -- resource detail code
    BALCO        VARCHAR(9),               -- ledger code of the item
    NOME         VARCHAR(80),
    EXTRA        VARCHAR(1)   DEFAULT 'N' NOT NULL,
    FICHA_EXTRA  INTEGER,
    BALCO_TCE    VARCHAR(20),
    PREVISAO     NUMERIC(15,2) DEFAULT 0,
    CONSTRAINT PK_RECDIS PRIMARY KEY (FICHA),
    CONSTRAINT FK_RECDIS_TABEMPRESA FOREIGN KEY (EMPRESA) REFERENCES TABEMPRESA (EMPRESA),
    CONSTRAINT FK_RECDIS_EXTRA FOREIGN KEY (FICHA_EXTRA) REFERENCES EXTRA (EXTRA),
    CONSTRAINT CK_RECDIS_EXTRA CHECK (EXTRA IN ('N', 'S'))
);

/* ---------------------------------------------------------------------------------------
 * DESCON: bank accounts. CONTA is the suite's key, CONTAC the number at the bank; the
 * bank "000" marks the cash box. ORGAOCC/UNIDADECC are the local organ and unit of the
 * account, ORGAO_TCE/UNIDADE_TCE and COD_RELACIONAMENTO_TCE its court relation.
 * ------------------------------------------------------------------------------------- */
CREATE TABLE DESCON (
    CONTA                   VARCHAR(12)  NOT NULL,
    EMPRESA                 INTEGER      NOT NULL,
    BANCO                   VARCHAR(3),
    AGENCIA                 VARCHAR(6),
    CONTAC                  VARCHAR(15),
    DTLAN                   DATE,
    SALDOINICIAL            NUMERIC(15,2) DEFAULT 0,
    TIPO                    VARCHAR(2),
    BALCO                   VARCHAR(6),
    BALCO_TCE               VARCHAR(20),
    RECUR                   VARCHAR(16),   -- short description of the resource
    VINGRUPO                VARCHAR(3),
    VINCODIGO               VARCHAR(4),
    ORGAOCC                 VARCHAR(3),
    UNIDADECC               VARCHAR(2),
    ORGAO_TCE               VARCHAR(3),
    UNIDADE_TCE             VARCHAR(2),
    COD_RELACIONAMENTO_TCE  INTEGER,
    CONSTRAINT PK_DESCON PRIMARY KEY (CONTA),
    CONSTRAINT FK_DESCON_TABEMPRESA FOREIGN KEY (EMPRESA) REFERENCES TABEMPRESA (EMPRESA),
    CONSTRAINT FK_DESCON_VINCODIGO FOREIGN KEY (VINGRUPO, VINCODIGO)
        REFERENCES VINCODIGO (VINGRUPO, VINCODIGO)
);

COMMIT;
