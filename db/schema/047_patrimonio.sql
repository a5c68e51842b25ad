/*
 * The municipality's assets, as the suite's asset module keeps them: the register of assets
 * (PT_CADPAT) with the sector that holds each one now (PT_CADPATS) and that sector's
 * destination (PT_CADPATD: the power, organ and unit of the local structure), the movements
 * of every asset (PT_MOVBEM: A incorporation, R revaluation, B write-off), and the streets and
 * districts of the municipality that the addresses of real estate point to.
 *
 * In production these tables belong to the suite; this system only reads them.
 */

CREATE TABLE CADRUA (
    CODIGO     INTEGER      NOT NULL,
    DESCRICAO  VARCHAR(60),
    CONSTRAINT PK_CADRUA PRIMARY KEY (CODIGO)
);

CREATE TABLE CADBAIRRO (
    CODIGO     INTEGER      NOT NULL,
    DESCRICAO  VARCHAR(60),
    CONSTRAINT PK_CADBAIRRO PRIMARY KEY (CODIGO)
);

CREATE TABLE PT_CADPATD (
    CODIGO_DES   INTEGER     NOT NULL,
    PODER_DES    VARCHAR(2),
    ORGAO_DES    VARCHAR(3),
    UNIDADE_DES  VARCHAR(2),
    CONSTRAINT PK_PT_CADPATD PRIMARY KEY (CODIGO_DES)
);

CREATE TABLE PT_CADPATS (
    CODIGO_SET      INTEGER  NOT NULL,
    CODIGO_DES_SET  INTEGER,
    CONSTRAINT PK_PT_CADPATS PRIMARY KEY (CODIGO_SET)
);

/* Coordinates in decimal degrees (negative south and west); AREATOT_PAT in square metres;
 * PERCENQTD_PAT the useful life in years. */
CREATE TABLE PT_CADPAT (
    CODIGO_PAT          VARCHAR(30)    NOT NULL,
    EMPRESA_PAT         INTEGER,
    CODIGO_SET_ATU_PAT  INTEGER,               -- sector that holds the asset now
    DISCR_PAT           VARCHAR(510),
    CODIGO_TIP_PAT      VARCHAR(10),           -- kind of asset, court code
    DTLAN_PAT           DATE,                  -- launch into the register
    VALRES_PAT          NUMERIC(15,2),         -- residual value
    PERCENQTD_PAT       NUMERIC(9,2),
    NEMPG_PAT           VARCHAR(12),           -- commitment that bought it
    CODIGO_RUA_PAT      INTEGER,
    NUMERO_RUA_PAT      VARCHAR(10),
    CODIGO_BAIRRO_PAT   INTEGER,
    CIDADE_PAT          VARCHAR(60),
    UF_PAT              VARCHAR(2),
    LATITUDE_PAT        NUMERIC(11,7),
    LONGITUDE_PAT       NUMERIC(11,7),
    NREGIS_PAT          VARCHAR(20),           -- registry number of real estate
    CODIGO_CAR_PAT      INTEGER,               -- DESFOR.CODIF
    AREATOT_PAT         NUMERIC(15,2),
    CONSTRAINT PK_PT_CADPAT PRIMARY KEY (CODIGO_PAT)
);

CREATE TABLE PT_MOVBEM (
    CODIGO_MOV       INTEGER        NOT NULL,
    CODIGO_PAT_MOV   VARCHAR(30)    NOT NULL,
    DATA_MOV         DATE,
    TIPO_MOV         VARCHAR(1),               -- A incorporation, R revaluation, B write-off
    VALOR_MOV        NUMERIC(15,2),
    DEPRECIACAO_MOV  VARCHAR(1),               -- S: a revaluation that is a depreciation
    HISTORICO_MOV    VARCHAR(255),
    CONSTRAINT PK_PT_MOVBEM PRIMARY KEY (CODIGO_MOV)
);
CREATE INDEX IX_PT_MOVBEM_PAT ON PT_MOVBEM (CODIGO_PAT_MOV, DATA_MOV);

COMMIT;
