/*
 * The approved budget and its movements, as the accounting suite keeps them: the budget law's
 * parameters, the revenue and expense budgets, the names of revenues and programmes,
 * the resource kinds and codes, and the procedure that gives each revenue item its month.
 */

/* The budget law: number, date, publication and the percentage of supplementation the law
 * authorises. The suite keeps one row. */
CREATE TABLE PARAMORC (
    LEI           VARCHAR(10),
    DTLEI         DATE,
    PERCE         NUMERIC(7,2),
    DTPUBLICACAO  DATE
);

/* Names of the revenue classification codes. */
CREATE TABLE RECTAB (
    CODRE  VARCHAR(20)  NOT NULL,
    NOMRE  VARCHAR(150),
    CONSTRAINT PK_RECTAB PRIMARY KEY (CODRE)
);

/* The revenue budget, per entity and revenue code; ORGAOREC/UNIDADEREC are the court organ
 * and budget unit that receive it, FONINDUSO the resource kind, FONRO the resource detail. */
CREATE TABLE RECORC (
    EMPRESA     INTEGER      NOT NULL,
    CODRE       VARCHAR(20),
    FONINDUSO   VARCHAR(1),
    FONRO       VARCHAR(10),
    ORGAOREC    VARCHAR(3),
    UNIDADEREC  VARCHAR(2),
    TOTOR       NUMERIC(15,2) DEFAULT 0,
    CONSTRAINT FK_RECORC_TABEMPRESA FOREIGN KEY (EMPRESA) REFERENCES TABEMPRESA (EMPRESA)
);

/* The expense budget as the law approved it. ESFERA 10 and 20 are the fiscal sphere, any
 * other the social security sphere. */
CREATE TABLE DESORC (
    EMPRESA    INTEGER      NOT NULL,
    ORGAO      VARCHAR(3),
    UNIDADE    VARCHAR(2),
    FUNCAO     VARCHAR(2),
    SUBFUNCAO  VARCHAR(3),
    PROGRAMA   VARCHAR(4),
    PROJATIV   VARCHAR(4),
    ACAO       VARCHAR(4),
    ESFERA     INTEGER,
    CATEC      VARCHAR(12),
    FONINDUSO  VARCHAR(1),
    FONRO      VARCHAR(10),
    DOTAC      NUMERIC(15,2) DEFAULT 0
);
CREATE INDEX IX_DESORC_EMPRESA ON DESORC (EMPRESA);

/* Government programmes. */
CREATE TABLE TABPROGRAMA (
    PROGRAMA  VARCHAR(4)   NOT NULL,
    NOME      VARCHAR(150),
    CONSTRAINT PK_TABPROGRAMA PRIMARY KEY (PROGRAMA)
);

/* Kinds of resource group (1 ordinary, 2 earmarked) and the resource codes (joined, none of
 * their names read). */
CREATE TABLE FONGRUPOTIPO (
    FONTIPO  INTEGER      NOT NULL,
    CONSTRAINT PK_FONGRUPOTIPO PRIMARY KEY (FONTIPO)
);

CREATE TABLE FONCODIGO (
    FONCODIGO  VARCHAR(4)   NOT NULL,
    CONSTRAINT PK_FONCODIGO PRIMARY KEY (FONCODIGO)
);

COMMIT;

/* Every revenue item with its code at the levels of the classification (N2 the category ...
 * N7 the whole code), its initial budget, its receipts from DTINI to DTFIM (MES) and up to
 * DTFIM (ATUAL). */
SET TERM ^ ;

CREATE PROCEDURE RECEITA_NIVEL (DTINI DATE, DTFIM DATE)
RETURNS (
    FICHA           INTEGER,
    N2              VARCHAR(20),
    N3              VARCHAR(20),
    N4              VARCHAR(20),
    N5              VARCHAR(20),
    N6              VARCHAR(20),
    N7              VARCHAR(20),
    ORCADA_INICIAL  NUMERIC(15,2),
    MES             NUMERIC(15,2),
    ATUAL           NUMERIC(15,2)
)
AS
BEGIN
    FOR SELECT R.FICHA,
               SUBSTRING(R.CODRE FROM 1 FOR 1), SUBSTRING(R.CODRE FROM 1 FOR 2),
               SUBSTRING(R.CODRE FROM 1 FOR 4), SUBSTRING(R.CODRE FROM 1 FOR 6),
               SUBSTRING(R.CODRE FROM 1 FOR 8), R.CODRE,
               COALESCE(R.PREVISAO, 0),
               COALESCE((SELECT SUM(A.VAREC) FROM RECEIT A
                          WHERE A.FICHA = R.FICHA AND A.DTLAN BETWEEN :DTINI AND :DTFIM), 0),
               COALESCE((SELECT SUM(A.VAREC) FROM RECEIT A
                          WHERE A.FICHA = R.FICHA AND A.DTLAN <= :DTFIM), 0)
          FROM RECDIS R
         ORDER BY R.FICHA
          INTO :FICHA, :N2, :N3, :N4, :N5, :N6, :N7, :ORCADA_INICIAL, :MES, :ATUAL
    DO
        SUSPEND;
END^

SET TERM ; ^

COMMIT;
