/*
 * This system's own tables: the managers, the person responsible for sending, public
 * works, daily allowances and payroll types kept by the registers, and the nine payroll
 * tables filled by the payroll file import. The pension-fund tables are in 045_rpps.sql.
 */

/* ---------------------------------------------------------------------------------------
 * PRALM_GEST: expense authorisers (TIPO 1) and those responsible for assets (2) and for
 * procurement (3) of a managing unit (TABUNIDADE.CODLO). CODLO is not a foreign key: the
 * managers import stores the rows whose unit it cannot find with an empty unit.
 * ------------------------------------------------------------------------------------- */
CREATE TABLE PRALM_GEST (
    CODIGO     INTEGER     NOT NULL,
    CODLO      VARCHAR(8),
    CPF        VARCHAR(18),
    NOME       VARCHAR(40),
    INGRESSO   VARCHAR(1),             -- way of entry into the public service
    VINCULO    VARCHAR(1),             -- bond with the public body
    NOMEACAO   VARCHAR(10),            -- act of appointment
    NUMEXP     VARCHAR(10),            -- official act ("expediente") of the appointment
    DT_INICIO  DATE,
    DT_FIM     DATE,
    CARGO      VARCHAR(2),
    TIPO       VARCHAR(1),
    CONSTRAINT PK_PRALM_GEST PRIMARY KEY (CODIGO)
);
CREATE INDEX IX_PRALM_GEST_CODLO ON PRALM_GEST (CODLO);

/* PRALM_RESP: the persons responsible for generating and sending the files; the register
 * keeps a single row with CODIGO 1. */
CREATE TABLE PRALM_RESP (
    CODIGO        INTEGER     NOT NULL,
    GESTOR_CPF    VARCHAR(18),
    GESTOR_NOME   VARCHAR(40),
    GESTOR_CARGO  VARCHAR(2),
    CONT_CPF      VARCHAR(18),
    CONT_CRC      VARCHAR(18),
    CONT_NOME     VARCHAR(40),
    EMP_CNPJ      VARCHAR(18),
    EMP_NOME      VARCHAR(60),
    INF_CPF       VARCHAR(18),
    INF_NOME      VARCHAR(40),
    INF_CNPJ      VARCHAR(18),
    INF_EMPRESA   VARCHAR(60),
    CONSTRAINT PK_PRALM_RESP PRIMARY KEY (CODIGO)
);

/* PRALM_OBRA: public works and engineering services. ORGAO_OBR holds the court's organ
 * code followed by the court's budget-unit code; DATA_PRESTACAO_OBR puts the work into
 * the month's file. */
CREATE TABLE PRALM_OBRA (
    CODIGO_OBR               INTEGER      NOT NULL,
    DATA_INI_OBR             DATE,
    TIPO_OBR                 VARCHAR(10),   -- O public work, S engineering service
    NUMERO_OBR               INTEGER,
    UNI_ORCAMENTARIA_OBR     INTEGER,
    DESCRICAO_OBR            VARCHAR(510),
    TIPO_EXEC_OBR            VARCHAR(1),    -- D direct, I indirect, M mixed execution
    DATA_TERMINO_OBR         DATE,
    VALOR_OBR                NUMERIC(15,2),
    REGISTRO_OBR             VARCHAR(25),
    REG_ENGENHEIRO_OBR       VARCHAR(15),
    NOME_ENGENHEIRO_OBR      VARCHAR(40),
    CPF_ENGENHEIRO_OBR       VARCHAR(11),
    DATA_INI_ENGENHEIRO_OBR  DATE,
    CNPJ_EMP_ENGENHEIRO_OBR  VARCHAR(25),
    NOME_EMP_ENGENHEIRO_OBR  VARCHAR(60),
    REG_EMP_OBR              VARCHAR(25),
    FONE_EMP_OBR             VARCHAR(11),
    ENDERECO_EMP_OBR         VARCHAR(225),
    CEP_EMP_OBR              VARCHAR(8),
    CIDADE_EMP_OBR           VARCHAR(30),
    UF_EMP_OBR               VARCHAR(2),
    ORGAO_OBR                VARCHAR(20),
    DATA_PRESTACAO_OBR       DATE,
    DATA_CAD_OBR             DATE,
    PATRIMONIO_OBR           VARCHAR(1),
    ENDERECO_OBR             VARCHAR(255),
    CATEGORIA_OBR            VARCHAR(10),
    FONTE_OBR                VARCHAR(10),
    DATA_CONCLUSAO_OBR       DATE,
    DATA_RECEBIMENTO_OBR     DATE,
    SITUACAO_OBR             VARCHAR(10),
    CONSTRAINT PK_PRALM_OBRA PRIMARY KEY (CODIGO_OBR)
);

/* PRALM_DIARIA: daily allowances, one per liquidation (PKEMP, NUMSUB of VIEWLIQ). There is
 * no foreign key: an allowance whose liquidation is gone simply stops showing. */
CREATE TABLE PRALM_DIARIA (
    PKEMP         INTEGER      NOT NULL,
    NUMSUB        INTEGER      NOT NULL,
    CPF           VARCHAR(11),
    PORTARIA      VARCHAR(10),
    DT_PORTARIA   DATE,
    MOTIVO        VARCHAR(255),
    CIDADE        VARCHAR(40),
    UF            VARCHAR(2),
    DT_SAIDA      DATE,
    DT_CHEGADA    DATE,
    QTD           NUMERIC(9,2),
    VLR_UNI       NUMERIC(15,2),
    VLR_TOTAL     NUMERIC(15,2),
    DT_EMISSAO    DATE,
    NOME          VARCHAR(80),
    HORA_SAIDA    TIME,
    HORA_CHEGADA  TIME,
    MATRICULA     VARCHAR(20),
    CONSTRAINT PK_PRALM_DIARIA PRIMARY KEY (PKEMP, NUMSUB)
);

/* PRALM_FOLHA: economic categories that are payroll (TIPO F) or daily allowances (D), and
 * of which kind of payroll. One category may be several kinds (normal, complementary,
 * 13th salary), so the kind is part of the key. CATEC keeps the typed mask with "_" in
 * the blank positions, so it cannot point at TABCATEC. */
CREATE TABLE PRALM_FOLHA (
    CATEC       VARCHAR(12)  NOT NULL,
    TIPO        VARCHAR(2)   NOT NULL,
    TIPO_FOLHA  VARCHAR(2)   NOT NULL,
    CONSTRAINT PK_PRALM_FOLHA PRIMARY KEY (CATEC, TIPO, TIPO_FOLHA)
);

COMMIT;

/* ---------------------------------------------------------------------------------------
 * A code left at 0 by the managers and works screens gets the next free code, so that a
 * second record typed in does not collide with the first.
 * ------------------------------------------------------------------------------------- */
CREATE SEQUENCE GEN_PRALM_GEST;
CREATE SEQUENCE GEN_PRALM_OBRA;
COMMIT;

SET TERM ^ ;

CREATE TRIGGER PRALM_GEST_BI FOR PRALM_GEST
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.CODIGO IS NULL OR NEW.CODIGO = 0) THEN
    BEGIN
        NEW.CODIGO = NEXT VALUE FOR GEN_PRALM_GEST;
        -- imported rows carry their line numbers: skip the codes already taken
        WHILE (EXISTS (SELECT 1 FROM PRALM_GEST WHERE CODIGO = NEW.CODIGO)) DO
            NEW.CODIGO = NEXT VALUE FOR GEN_PRALM_GEST;
    END
END^

CREATE TRIGGER PRALM_OBRA_BI FOR PRALM_OBRA
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.CODIGO_OBR IS NULL OR NEW.CODIGO_OBR = 0) THEN
    BEGIN
        NEW.CODIGO_OBR = NEXT VALUE FOR GEN_PRALM_OBRA;
        WHILE (EXISTS (SELECT 1 FROM PRALM_OBRA WHERE CODIGO_OBR = NEW.CODIGO_OBR)) DO
            NEW.CODIGO_OBR = NEXT VALUE FOR GEN_PRALM_OBRA;
    END
END^

SET TERM ; ^

COMMIT;

/* ---------------------------------------------------------------------------------------
 * SIM951 ... SIM959: the payroll system's monthly files (AP, DS, RA, IR, ER, CR, SR, FP,
 * AF .CPF), one row per line, replaced month by month (DTREFEDOCU = yyyymm). Every column
 * is text: the generator writes the values back as they were read, and checks amounts
 * itself. Sizes leave room beyond the court's field widths, which the writers cut to.
 * ------------------------------------------------------------------------------------- */
CREATE TABLE SIM951 (
    TPDOCUMENT  VARCHAR(10),
    CDPRALM     VARCHAR(10),
    DTVERORCA   VARCHAR(20),
    CDORGAO     VARCHAR(10),
    CDUNIDADE   VARCHAR(10),
    CDCPFAGENT  VARCHAR(20),
    FRMINGRESS  VARCHAR(10),
    TIPOVINCUL  VARCHAR(10),
    NUEXPENOME  VARCHAR(30),
    TPEXPENOME  VARCHAR(10),
    DTEXPENOME  VARCHAR(20),
    TIPOAMPARO  VARCHAR(10),
    NUMEAMPARO  VARCHAR(20),
    DATAAMPARO  VARCHAR(20),
    DTPBAMPARO  VARCHAR(20),
    DTPOSSE     VARCHAR(20),
    MATRMUNICI  VARCHAR(30),
    SITUAFUNCI  VARCHAR(10),
    REGIMEJURI  VARCHAR(10),
    REGIMEPREV  VARCHAR(10),
    CODCBO      VARCHAR(20),
    CDCARGAGEN  VARCHAR(10),
    CARHORSEMA  VARCHAR(20),
    TPPISPASEP  VARCHAR(20),
    CDPISPASEP  VARCHAR(20),
    NUIDENTAGE  VARCHAR(20),
    SGORGEXAGE  VARCHAR(20),
    TITELEIAGE  VARCHAR(20),
    STCIVILAGE  VARCHAR(10),
    GRINSTRAGE  VARCHAR(10),
    SEXOAGENTE  VARCHAR(10),
    NOMEAGENTE  VARCHAR(80),
    NOMEMAE     VARCHAR(80),
    NOMEPAI     VARCHAR(80),
    ENDEREAGEN  VARCHAR(255),
    FONEAGENTE  VARCHAR(20),
    DTNASCAGEN  VARCHAR(20),
    NUDEPENDEN  VARCHAR(20),
    DTREFEDOCU  VARCHAR(6)
);
CREATE INDEX IX_SIM951_REFERENCIA ON SIM951 (DTREFEDOCU, CDPRALM);

CREATE TABLE SIM952 (
    TPDOCUMENT  VARCHAR(10),
    CDPRALM     VARCHAR(10),
    DTVERORCA   VARCHAR(20),
    CDORGAO     VARCHAR(10),
    CDUNIDADE   VARCHAR(10),
    CDCPFAGENT  VARCHAR(20),
    FRMINGRESS  VARCHAR(10),
    TIPOVINCUL  VARCHAR(10),
    NUEXPENOME  VARCHAR(30),
    NUEXPEDESL  VARCHAR(20),
    TPDESLIGA   VARCHAR(10),
    TPEXPEDESL  VARCHAR(10),
    DTEXPEDESL  VARCHAR(20),
    DTPBEXDESL  VARCHAR(20),
    CDCPFPENSI  VARCHAR(20),
    NOMEPENSIO  VARCHAR(80),
    ENDEREPENS  VARCHAR(255),
    FONEPENSIO  VARCHAR(20),
    DTREFEDOCU  VARCHAR(6)
);
CREATE INDEX IX_SIM952_REFERENCIA ON SIM952 (DTREFEDOCU, CDPRALM);

CREATE TABLE SIM953 (
    TPDOCUMENT  VARCHAR(10),
    CDPRALM     VARCHAR(10),
    DTVERORCA   VARCHAR(20),
    CDORGAO     VARCHAR(10),
    CDUNIDADE   VARCHAR(10),
    CDCPFAGENT  VARCHAR(20),
    FRMINGRESS  VARCHAR(10),
    TIPOVINCUL  VARCHAR(10),
    NUEXPENOME  VARCHAR(30),
    NUEXPEDESL  VARCHAR(20),
    NUEXPEREIN  VARCHAR(20),
    TPREINGRES  VARCHAR(10),
    TPEXPEREIN  VARCHAR(10),
    DTEXPEREIN  VARCHAR(20),
    DTPBEXREIN  VARCHAR(20),
    TIPOAMPARO  VARCHAR(10),
    NUMEAMPARO  VARCHAR(20),
    DATAAMPARO  VARCHAR(20),
    DTPBAMPARO  VARCHAR(20),
    DTREFEDOCU  VARCHAR(6)
);
CREATE INDEX IX_SIM953_REFERENCIA ON SIM953 (DTREFEDOCU, CDPRALM);

CREATE TABLE SIM954 (
    TPDOCUMENT  VARCHAR(10),
    CDPRALM     VARCHAR(10),
    CDITEMREMU  VARCHAR(20),
    TPITEMREMU  VARCHAR(10),
    DEITEMREMU  VARCHAR(255),
    TIPOAMPARO  VARCHAR(10),
    NUMEAMPARO  VARCHAR(20),
    DATAAMPARO  VARCHAR(20),
    DTPBAMPARO  VARCHAR(20),
    NUDECRETO   VARCHAR(20),
    DTDECRETO   VARCHAR(20),
    DTPBDECRET  VARCHAR(20),
    CLASSIITEM  VARCHAR(10),
    DTREFEDOCU  VARCHAR(6)
);
CREATE INDEX IX_SIM954_REFERENCIA ON SIM954 (DTREFEDOCU, CDPRALM);

CREATE TABLE SIM955 (
    TPDOCUMENT  VARCHAR(10),
    CDPRALM     VARCHAR(10),
    CDITEMREMU  VARCHAR(20),
    TPITEMREMU  VARCHAR(10),
    DEITEMREMU  VARCHAR(255),
    TIPOAMPARO  VARCHAR(10),
    NUMEAMPARO  VARCHAR(20),
    DATAAMPARO  VARCHAR(20),
    DTPBAMPARO  VARCHAR(20),
    NUDECRETO   VARCHAR(20),
    DTDECRETO   VARCHAR(20),
    DTPBDECRET  VARCHAR(20),
    CLASSIITEM  VARCHAR(10),
    DTREFEDOCU  VARCHAR(6)
);
CREATE INDEX IX_SIM955_REFERENCIA ON SIM955 (DTREFEDOCU, CDPRALM);

CREATE TABLE SIM956 (
    TPDOCUMENT  VARCHAR(10),
    CDPRALM     VARCHAR(10),
    DTVERORCA   VARCHAR(20),
    CDORGAO     VARCHAR(10),
    CDUNIDADE   VARCHAR(10),
    CDCPFAGENT  VARCHAR(20),
    FRMINGRESS  VARCHAR(10),
    TIPOVINCUL  VARCHAR(10),
    NUEXPENOME  VARCHAR(30),
    CDITEMREMU  VARCHAR(20),
    NUEXPECONS  VARCHAR(20),
    TPEXPECONS  VARCHAR(10),
    DTEXPECONS  VARCHAR(20),
    DTPBEXCONS  VARCHAR(20),
    DTREFEDOCU  VARCHAR(6)
);
CREATE INDEX IX_SIM956_REFERENCIA ON SIM956 (DTREFEDOCU, CDPRALM);

CREATE TABLE SIM957 (
    TPDOCUMENT  VARCHAR(10),
    CDPRALM     VARCHAR(10),
    DTVERORCA   VARCHAR(20),
    CDORGAO     VARCHAR(10),
    CDUNIDADE   VARCHAR(10),
    CDCPFAGENT  VARCHAR(20),
    FRMINGRESS  VARCHAR(10),
    TIPOVINCUL  VARCHAR(10),
    NUEXPENOME  VARCHAR(30),
    CDITEMREMU  VARCHAR(20),
    NUEXPESUSP  VARCHAR(20),
    TPEXPESUSP  VARCHAR(10),
    DTEXPESUSP  VARCHAR(20),
    DTPBEXSUSP  VARCHAR(20),
    DTREFEDOCU  VARCHAR(6)
);
CREATE INDEX IX_SIM957_REFERENCIA ON SIM957 (DTREFEDOCU, CDPRALM);

CREATE TABLE SIM958 (
    TPDOCUMENT       VARCHAR(10),
    CDPRALM          VARCHAR(10),
    DTVERORCA        VARCHAR(20),
    CDORGAO          VARCHAR(10),
    CDUNIDADE        VARCHAR(10),
    DTCOMPFPAG       VARCHAR(20),
    TPFOPAGAME       VARCHAR(10),
    DTEMISFPAG       VARCHAR(20),
    DTREFEDOCU       VARCHAR(6),
    TTPROVORCA       VARCHAR(20),
    TTDEDUCOES       VARCHAR(20),
    TTPROVEXTR       VARCHAR(20),
    VAL_BCALC_RPPS   VARCHAR(20),
    VAL_CONSIG_RPPS  VARCHAR(20),
    VAL_PATRON_RPPS  VARCHAR(20),
    PER_BENEF_RPPS   VARCHAR(20),
    PER_PATRON_RPPS  VARCHAR(20)
);
CREATE INDEX IX_SIM958_REFERENCIA ON SIM958 (DTREFEDOCU, CDPRALM);

CREATE TABLE SIM959 (
    TPDOCUMENT     VARCHAR(10),
    CDPRALM        VARCHAR(10),
    DTVERORCA      VARCHAR(20),
    CDORGAO        VARCHAR(10),
    CDUNIDADE      VARCHAR(10),
    DTCOMPFPAG     VARCHAR(20),
    TPFOPAGAME     VARCHAR(10),
    DTEMISFPAG     VARCHAR(20),
    CDCPFAGENT     VARCHAR(20),
    FRMINGRESS     VARCHAR(10),
    TIPOVINCUL     VARCHAR(10),
    NUEXPENOME     VARCHAR(30),
    CDITEMREMU     VARCHAR(20),
    VLITEMREMU     VARCHAR(20),
    CLASSIITEM     VARCHAR(10),
    DTREFEDOCU     VARCHAR(6),
    CARGA_HORARIA  VARCHAR(20)
);
CREATE INDEX IX_SIM959_REFERENCIA ON SIM959 (DTREFEDOCU, CDPRALM);

COMMIT;
