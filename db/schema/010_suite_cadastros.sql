/*
 * Registers of the accounting suite: the client row, the local structure (powers, organs,
 * managing units), the entities, the economic categories and the creditors.
 *
 * In production these tables belong to the suite, which creates and fills them; this
 * system only reads them and writes the court-code columns marked below. The scripts
 * rebuild them for the tests and the demonstration database.
 *
 * Run with isql on a database created with DEFAULT CHARACTER SET WIN1252, dialect 3.
 */

/* ---------------------------------------------------------------------------------------
 * CADCLI: the client's configuration, one row per database.
 * ------------------------------------------------------------------------------------- */
CREATE TABLE CADCLI (
    CGC        VARCHAR(18) NOT NULL,   -- CNPJ of the municipality
    CLNT1      VARCHAR(80),            -- the client's name: the municipality
    ENDERE     VARCHAR(60),            -- address, printed on the report headers
    CID        VARCHAR(40),            -- city
    UF         VARCHAR(2),
    PRE        VARCHAR(60),            -- the mayor, signs the disk label
    MEXER      INTEGER,                -- exercise year of this database
    VORNE_REC  VARCHAR(10),            -- court organ + budget unit that receive the revenue
    BLOQBANCO  VARCHAR(1),             -- "S" while the database is locked for maintenance
    BLOQNOME   VARCHAR(40),
    BLOQMSG    VARCHAR(255),
    CONSTRAINT PK_CADCLI PRIMARY KEY (CGC)
);

/* ---------------------------------------------------------------------------------------
 * Local structure. The court numbers the same things its own way: its organ is our
 * power, its budget unit is our organ, its managing unit is our managing unit; the
 * CODTCE columns hold those court codes and are written by the code-relation screens.
 * ------------------------------------------------------------------------------------- */
CREATE TABLE TABPODER (
    PODER   VARCHAR(2)  NOT NULL,
    NOME    VARCHAR(60),
    CODTCE  VARCHAR(20),                -- court organ code (OR)
    CONSTRAINT PK_TABPODER PRIMARY KEY (PODER)
);

CREATE TABLE TABORGAO (
    PODER   VARCHAR(2)  NOT NULL,
    ORGAO   VARCHAR(3)  NOT NULL,
    NOME    VARCHAR(60),
    CODTCE  VARCHAR(20),                -- court budget-unit code (UO)
    CONSTRAINT PK_TABORGAO PRIMARY KEY (PODER, ORGAO),
    CONSTRAINT FK_TABORGAO_TABPODER FOREIGN KEY (PODER) REFERENCES TABPODER (PODER)
);

CREATE TABLE TABUNIDADE (
    PODER       VARCHAR(2)  NOT NULL,
    ORGAO       VARCHAR(3)  NOT NULL,
    UNIDADE     VARCHAR(2)  NOT NULL,
    NOME        VARCHAR(60),
    CODLO       VARCHAR(8),             -- local code of the managing unit (managers point here)
    CODTCE      VARCHAR(20),            -- court managing-unit code (UG)
    LEI_NUMERO  INTEGER,                -- law that created the unit
    DT_LEI      DATE,
    CONSTRAINT PK_TABUNIDADE PRIMARY KEY (PODER, ORGAO, UNIDADE),
    CONSTRAINT FK_TABUNIDADE_TABORGAO FOREIGN KEY (PODER, ORGAO) REFERENCES TABORGAO (PODER, ORGAO)
);
CREATE INDEX IX_TABUNIDADE_CODLO ON TABUNIDADE (CODLO);

/* ---------------------------------------------------------------------------------------
 * TABEMPRESA: the entities (city hall, chamber, funds, authorities...). TIPO is the
 * suite's kind: 1 city hall, 2 chamber, 99 left out of consolidated monthly runs, other
 * values managing units. The organ columns (CODMUNTCE ... EMAIL_EMPRESA) are kept by the
 * organs register of this system.
 * ------------------------------------------------------------------------------------- */
CREATE TABLE TABEMPRESA (
    EMPRESA        INTEGER     NOT NULL,
    NOME           VARCHAR(80) NOT NULL,
    TIPO           INTEGER,
    PODER          VARCHAR(2)  NOT NULL,
    CODMUNTCE      INTEGER,             -- court's municipality code
    TIPO_TCE       INTEGER,             -- court's kind of entity (0 city hall, 2 chamber...)
    CGC            VARCHAR(18),
    ENDERECO       VARCHAR(60),
    BAIRRO         VARCHAR(60),
    CEP            VARCHAR(9),
    FONE           VARCHAR(15),
    FAX            VARCHAR(15),
    EMAIL_EMPRESA  VARCHAR(20),
    ADM            VARCHAR(1),          -- kind of administration: D direct, I indirect
    CODIGO_ORG     VARCHAR(2),
    CPF_AUTORID    VARCHAR(18),         -- authority and expense authoriser of the entity
    CPF_ORDENA     VARCHAR(18),
    NOME_ORDENA    VARCHAR(40),
    CONSTRAINT PK_TABEMPRESA PRIMARY KEY (EMPRESA),
    CONSTRAINT FK_TABEMPRESA_TABPODER FOREIGN KEY (PODER) REFERENCES TABPODER (PODER)
);

/* Economic categories of expense, written with their dots ("3.1.90.11.00"). */
CREATE TABLE TABCATEC (
    CATEC  VARCHAR(12) NOT NULL,
    NOME   VARCHAR(60),
    CONSTRAINT PK_TABCATEC PRIMARY KEY (CATEC)
);

/* Creditors and suppliers. CODTIP "02" marks public servants (pension-fund managers are
 * looked up among them); INSMF is the CPF or CNPJ as typed, with its punctuation.
 * TIPO_EMPRESA is the court's kind of company of a supplier (1 legal, 2 natural person). */
CREATE TABLE DESFOR (
    CODIF         INTEGER     NOT NULL,
    NOME          VARCHAR(50),
    INSMF         VARCHAR(18),
    CODTIP        VARCHAR(2),
    ENDER         VARCHAR(255),
    TELEF         VARCHAR(15),
    CEP           VARCHAR(9),
    CEPCI         VARCHAR(30),           -- city of the postal code
    UF            VARCHAR(2),
    TIPO_EMPRESA  VARCHAR(2),
    INEST         VARCHAR(20),           -- state registration
    CONSTRAINT PK_DESFOR PRIMARY KEY (CODIF)
);
CREATE INDEX IX_DESFOR_INSMF ON DESFOR (INSMF);

COMMIT;
