/*
 * Revenue receipts, procurement and contracts, and the changes of the budget's
 * appropriations (additional credits, reallocations) of the accounting suite.
 */

/* ---------------------------------------------------------------------------------------
 * RECEIT: receipts of revenue items (RECDIS.FICHA) into a bank account (DESCON.CONTA).
 * An annulment is a row with a negative VAREC. CHEQUE is the cheque number as typed;
 * PKEMP names the commitment a withholding was received from. CONTA is not a foreign
 * key: the suite lets a bank account be removed while its receipts stay. The suite's own key
 * of a receipt is no column that this system reads.
 * ------------------------------------------------------------------------------------- */
CREATE TABLE RECEIT (
    FICHA   INTEGER       NOT NULL,
    CONTA   VARCHAR(12),
    NLANC   INTEGER       NOT NULL,   -- entry number
    DTLAN   DATE          NOT NULL,   -- entry date
    DTREC   DATE,                     -- date the money was received
    HISTO   VARCHAR(255),
    CHEQUE  VARCHAR(15),
    CODIF   INTEGER,                  -- contributor
    PKEMP   INTEGER,
    VAREC   NUMERIC(15,2) NOT NULL,
    CONSTRAINT FK_RECEIT_RECDIS FOREIGN KEY (FICHA) REFERENCES RECDIS (FICHA),
    CONSTRAINT FK_RECEIT_DESFOR FOREIGN KEY (CODIF) REFERENCES DESFOR (CODIF),
    CONSTRAINT FK_RECEIT_DESPES FOREIGN KEY (PKEMP) REFERENCES DESPES (PKEMP)
);
CREATE INDEX IX_RECEIT_DTLAN ON RECEIT (DTLAN);

/* ---------------------------------------------------------------------------------------
 * Procurement. A process (CADLIC) is judged by a commission (COMISSAO, its members in
 * MEMBROS, tied to the process by LICITCOMISS); its bidders are in PROLIC and the items
 * each bidder quoted in CADPRO (SUBEM = 1 the winning quote), charged to an allocation.
 * CADEST is the catalogue of goods and services.
 * ------------------------------------------------------------------------------------- */
CREATE TABLE CADLIC (
    NUMLIC    VARCHAR(15)   NOT NULL,
    NUMPRO    VARCHAR(15),              -- administrative process number
    MODLIC    VARCHAR(4),               -- modality ("CCO2", "TOM3", "PP01"...)
    DISCR7    VARCHAR(30),              -- judging criterion ("Menor Preco Global"...)
    DISCR     VARCHAR(510),             -- object of the process
    VALOR     NUMERIC(15,2),            -- estimated value
    DATAE     DATE,                     -- process date
    HORABE    TIME,                     -- opening time
    DTPUB     DATE,                     -- publication of the call
    NROPUBL   VARCHAR(10),
    TIPOPUBL  VARCHAR(30),              -- vehicle of the publication
    NOMPUBL   VARCHAR(255),
    DTENV     DATE,                     -- sending date
    DTADJ     DATE,                     -- adjudication
    DTHOM     DATE,                     -- homologation
    CONSTRAINT PK_CADLIC PRIMARY KEY (NUMLIC)
);

CREATE TABLE COMISSAO (
    CODCOMISS  INTEGER      NOT NULL,
    DATA       DATE,
    PORTARIA   VARCHAR(15),             -- act of appointment
    TIPO       VARCHAR(1),              -- P permanent, E special
    DT_INI_PI  DATE,
    DT_FIM_PI  DATE,
    CONSTRAINT PK_COMISSAO PRIMARY KEY (CODCOMISS)
);

CREATE TABLE MEMBROS (
    CODCOMISS  INTEGER      NOT NULL,
    CPF        VARCHAR(18)  NOT NULL,
    NOME       VARCHAR(60),
    ENDERECO   VARCHAR(255),
    TELEFONE   VARCHAR(15),
    CARGO      VARCHAR(30),             -- "Presidente", "Membro", "Suplente"...
    CONSTRAINT PK_MEMBROS PRIMARY KEY (CODCOMISS, CPF),
    CONSTRAINT FK_MEMBROS_COMISSAO FOREIGN KEY (CODCOMISS) REFERENCES COMISSAO (CODCOMISS)
);

CREATE TABLE LICITCOMISS (
    NUMLIC     VARCHAR(15)  NOT NULL,
    CODCOMISS  INTEGER      NOT NULL,
    CONSTRAINT PK_LICITCOMISS PRIMARY KEY (NUMLIC, CODCOMISS),
    CONSTRAINT FK_LICITCOMISS_CADLIC FOREIGN KEY (NUMLIC) REFERENCES CADLIC (NUMLIC),
    CONSTRAINT FK_LICITCOMISS_COMISSAO FOREIGN KEY (CODCOMISS) REFERENCES COMISSAO (CODCOMISS)
);

CREATE TABLE PROLIC (
    NUMLIC  VARCHAR(15)  NOT NULL,
    CODIF   INTEGER      NOT NULL,
    NOME    VARCHAR(60),                -- the bidder's name as the process records it
    CONSTRAINT PK_PROLIC PRIMARY KEY (NUMLIC, CODIF),
    CONSTRAINT FK_PROLIC_CADLIC FOREIGN KEY (NUMLIC) REFERENCES CADLIC (NUMLIC),
    CONSTRAINT FK_PROLIC_DESFOR FOREIGN KEY (CODIF) REFERENCES DESFOR (CODIF)
);

CREATE TABLE CADEST (
    CADPRO  VARCHAR(20)   NOT NULL,
    DISC1   VARCHAR(255),
    UNID1   VARCHAR(10),
    CONSTRAINT PK_CADEST PRIMARY KEY (CADPRO)
);

CREATE TABLE CADPRO (
    NUMLIC  VARCHAR(15)   NOT NULL,
    ITEM    INTEGER       NOT NULL,
    CODIF   INTEGER       NOT NULL,
    CADPRO  VARCHAR(20)   NOT NULL,
    FICHA   INTEGER,
    SUBEM   INTEGER       DEFAULT 0,    -- 1: the winning quote of the item
    QUAN1   NUMERIC(15,2),
    VAUN1   NUMERIC(15,6),
    VATO1   NUMERIC(15,2),
    CONSTRAINT PK_CADPRO PRIMARY KEY (NUMLIC, ITEM, CODIF),
    CONSTRAINT FK_CADPRO_CADLIC FOREIGN KEY (NUMLIC) REFERENCES CADLIC (NUMLIC),
    CONSTRAINT FK_CADPRO_CADEST FOREIGN KEY (CADPRO) REFERENCES CADEST (CADPRO),
    CONSTRAINT FK_CADPRO_DESFOR FOREIGN KEY (CODIF) REFERENCES DESFOR (CODIF),
    CONSTRAINT FK_CADPRO_DESDIS FOREIGN KEY (FICHA) REFERENCES DESDIS (FICHA)
);

/* Works of the suite's contracts register. */
CREATE TABLE CADOBRA (
    SEQUENCIAL  INTEGER  NOT NULL,
    DATAINI     DATE,
    DATACON     DATE,                   -- conclusion
    CONSTRAINT PK_CADOBRA PRIMARY KEY (SEQUENCIAL)
);

/* Contracts; the commitments that pay them name them in DESPES.CONTRATO. TIPOCO "O1" is
 * an original contract of works. */
CREATE TABLE CONTRATOS (
    CODIGO   VARCHAR(15)   NOT NULL,
    EMPRESA  INTEGER       NOT NULL,
    CODIF    INTEGER,                   -- contracted party
    TIPOCO   VARCHAR(2),
    DTASSI   DATE,                      -- signing
    DTPUBL   DATE,                      -- publication
    VIGENI   DATE,
    VIGENF   DATE,
    OBJETO   VARCHAR(255),
    VALCON   NUMERIC(15,2),
    NUMOBRA  INTEGER,
    CONSTRAINT PK_CONTRATOS PRIMARY KEY (CODIGO),
    CONSTRAINT FK_CONTRATOS_TABEMPRESA FOREIGN KEY (EMPRESA) REFERENCES TABEMPRESA (EMPRESA),
    CONSTRAINT FK_CONTRATOS_DESFOR FOREIGN KEY (CODIF) REFERENCES DESFOR (CODIF)
);

/* ---------------------------------------------------------------------------------------
 * Changes of the appropriations. Each movement (DESALD) adds to (VALOR > 0) or takes from
 * (VALOR < 0) an allocation under a decree. IE is the kind of movement: 1 annulment
 * funding a credit, 2 supplementary credit, 3 and 5 credits by other resources, 4 special
 * credit, 7 change of resource source, 8 and 9 reallocations and transfers.
 * ------------------------------------------------------------------------------------- */
CREATE TABLE CADDECRETO (
    DECRETO  VARCHAR(8)   NOT NULL,
    LEI      VARCHAR(6),                -- the law that authorises it
    DTLEI    DATE,
    CONSTRAINT PK_CADDECRETO PRIMARY KEY (DECRETO)
);

CREATE TABLE DESALD (
    FICHA    INTEGER       NOT NULL,
    DECRETO  VARCHAR(8)    NOT NULL,
    DTLAN    DATE          NOT NULL,
    IE       INTEGER       NOT NULL,
    VALOR    NUMERIC(15,2) NOT NULL,
    CONSTRAINT FK_DESALD_DESDIS FOREIGN KEY (FICHA) REFERENCES DESDIS (FICHA),
    CONSTRAINT FK_DESALD_CADDECRETO FOREIGN KEY (DECRETO) REFERENCES CADDECRETO (DECRETO)
);
CREATE INDEX IX_DESALD_DTLAN ON DESALD (DTLAN);

COMMIT;

/* Projects and activities of the budget, by the allocations' PROJATIV. */
CREATE TABLE TABPROJATIV (
    PROJATIV  VARCHAR(4)   NOT NULL,
    NOME      VARCHAR(80),
    INDICADOR VARCHAR(500),             -- what the project or activity is measured by
    CONSTRAINT PK_TABPROJATIV PRIMARY KEY (PROJATIV)
);

COMMIT;
