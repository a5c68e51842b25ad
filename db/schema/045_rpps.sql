/*
 * The municipal pension fund (RPPS): its legislation, investment committee and council
 * with their members, investments, instalment agreements and resource allocation. The
 * accounting suite holds none of this; the pension-fund registers keep these tables and
 * the RPP layouts read them by entity and reference month (DATA_REF).
 *
 * The entity, committee, council and bank-account codes are checked by the screens only:
 * a code the user keeps after cancelling a lookup is stored as typed, so they are not
 * foreign keys. Legal instruments are, since the screens clear an unknown one and an
 * instrument still named by a committee or council must not disappear.
 *
 * Apart from the instruments' numbers the screens keep no key: two equal rows may be typed,
 * and the registers address each row by its RDB$DB_KEY.
 */

CREATE TABLE RPPS_LEGISLACAO (
    NUM_INSTR_LEGAL   INTEGER      NOT NULL,
    DATA_PUBL         DATE,
    FUNCAO            VARCHAR(1),     -- 1 creation, 2 restructuring, 3 extinction
    EMENTA            VARCHAR(200),
    TIPO              VARCHAR(1),     -- L law, D decree, P ordinance, R resolution, I instruction
    NUM_LEGIS_REVOG   VARCHAR(10),
    DATA_LEGIS_REVOG  DATE,
    CONSTRAINT PK_RPPS_LEGISLACAO PRIMARY KEY (NUM_INSTR_LEGAL)
);

CREATE TABLE RPPS_COMITE (
    COD_COMITE                INTEGER      NOT NULL,
    ENTIDADE                  INTEGER      NOT NULL,
    DATA_CRIACAO              DATE,
    CPF_GESTOR                VARCHAR(14),
    NUM_INSTR_LEGAL           INTEGER,
    NUM_INSTR_LEGAL_EXTINCAO  INTEGER,
    DATA_EXTINCAO             DATE,
    DATA_REF                  DATE,
    CONSTRAINT FK_RPPS_COMITE_LEGISLACAO FOREIGN KEY (NUM_INSTR_LEGAL)
        REFERENCES RPPS_LEGISLACAO (NUM_INSTR_LEGAL),
    CONSTRAINT FK_RPPS_COMITE_LEGIS_EXTINCAO FOREIGN KEY (NUM_INSTR_LEGAL_EXTINCAO)
        REFERENCES RPPS_LEGISLACAO (NUM_INSTR_LEGAL)
);

CREATE TABLE RPPS_COMITE_MEMBROS (
    COD_MEMBRO          INTEGER      NOT NULL,
    COD_COMITE          INTEGER      NOT NULL,
    CPF                 VARCHAR(14),
    NOME                VARCHAR(60),
    ENDERECO            VARCHAR(255),
    EMAIL               VARCHAR(100),
    TELEFONE            VARCHAR(11),
    DATA_ADMISSAO       DATE,
    DATA_DEMISSAO       DATE,
    NUM_INSTR_LEGAL     INTEGER,
    DATA_PUBL_EXTINCAO  DATE,
    DATA_REF            DATE,
    CONSTRAINT FK_RPPS_COMITE_MEMBROS_LEGIS FOREIGN KEY (NUM_INSTR_LEGAL)
        REFERENCES RPPS_LEGISLACAO (NUM_INSTR_LEGAL)
);

CREATE TABLE RPPS_CONSELHO (
    COD_CONSELHO              INTEGER      NOT NULL,
    ENTIDADE                  INTEGER      NOT NULL,
    DATA_CRIACAO              DATE,
    CPF_GESTOR                VARCHAR(14),
    NUM_INSTR_LEGAL           INTEGER,
    TIPO_CONSELHO             VARCHAR(1),     -- F fiscal, A administrative
    DATA_EXTINCAO             DATE,
    NUM_INSTR_LEGAL_EXTINCAO  INTEGER,
    DATA_REF                  DATE,
    CONSTRAINT FK_RPPS_CONSELHO_LEGISLACAO FOREIGN KEY (NUM_INSTR_LEGAL)
        REFERENCES RPPS_LEGISLACAO (NUM_INSTR_LEGAL),
    CONSTRAINT FK_RPPS_CONSELHO_LEGIS_EXTINCAO FOREIGN KEY (NUM_INSTR_LEGAL_EXTINCAO)
        REFERENCES RPPS_LEGISLACAO (NUM_INSTR_LEGAL)
);

CREATE TABLE RPPS_CONSELHO_MEMBROS (
    COD_MEMBROS    INTEGER      NOT NULL,
    COD_CONSELHO   INTEGER      NOT NULL,
    CPF            VARCHAR(14),
    TIPO_REPRES    VARCHAR(1),    -- 1 executive, 2 legislative, 3 active, 4 retired, 9 others
    NOME           VARCHAR(60),
    ENDERECO       VARCHAR(255),
    EMAIL          VARCHAR(100),
    TELEFONE       VARCHAR(11),
    DATA_ADMISSAO  DATE,
    DATA_DEMISSAO  DATE,
    DATA_REF       DATE
);

/* One row per entity, investment and reference month, which the screen does not enforce. */
CREATE TABLE RPPS_INVESTIMENTO (
    COD_INVEST        INTEGER       NOT NULL,
    ENTIDADE          INTEGER       NOT NULL,
    COD_CONTA         VARCHAR(12)   NOT NULL,   -- DESCON.CONTA
    CNPJ_FUNDO        VARCHAR(18),
    DATA_REF          DATE,
    DESCR_INVEST      VARCHAR(50),
    ALOCACAO          VARCHAR(3),               -- legal category 101 ... 206, 999
    VALOR_APLIC       NUMERIC(15,2),
    VALOR_RESGATE     NUMERIC(15,2),
    VALOR_RENDIMENTO  NUMERIC(15,2),
    SALDO_ATUAL       NUMERIC(15,2)
);

CREATE TABLE RPPS_PARCELAMENTO (
    NUMERO_LEI          VARCHAR(10)   NOT NULL,
    ENTIDADE            INTEGER       NOT NULL,
    DATA_PUBL           DATE,
    NUMERO_TERMO        VARCHAR(10),
    DATA_TERMO          DATE,
    COMPET_PARC         VARCHAR(200),
    VALOR_PARCELA       NUMERIC(15,2),
    NUMERO_TERMO_REVOG  VARCHAR(10),
    DATA_REF            DATE,
    DATA_REVOG_PARC     DATE
);

/* Sixteen percentages, one per legal category of investment, in the order 101 ... 109,
 * 201 ... 206, 999. */
CREATE TABLE RPPS_ALOCACAO_RECURSOS (
    ENTIDADE                    INTEGER  NOT NULL,
    DATA_APROV                  DATE     NOT NULL,
    PERC_TES_NAC                NUMERIC(15,4),
    PERC_TIT_TN                 NUMERIC(15,4),
    PERC_OPER_COMPROM           NUMERIC(15,4),
    PERC_RENDAFIXA_REF          NUMERIC(15,4),
    PERC_RENDA_FIXA             NUMERIC(15,4),
    PERC_POUPANCA               NUMERIC(15,4),
    PERC_DIREITOS_CRED_ABERTO   NUMERIC(15,4),
    PERC_DIREITOS_CRED_FECHADO  NUMERIC(15,4),
    PERC_RENDA_FIXA_PRIVADO     NUMERIC(15,4),
    PERC_ACOES_REFER            NUMERIC(15,4),
    PERC_IND_REFER_ACOES        NUMERIC(15,4),
    PERC_ACOES                  NUMERIC(15,4),
    PERC_MULTIMERCADO           NUMERIC(15,4),
    PERC_PARTICIPACOES          NUMERIC(15,4),
    PERC_IMOBILIARIO            NUMERIC(15,4),
    PERC_OUTROS_INVESTIMENTOS   NUMERIC(15,4),
    DATA_REF                    DATE
);

COMMIT;
