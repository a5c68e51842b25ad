/*
 * Documents around the expense of the accounting suite: invoices of the liquidations, the
 * bank distribution of the payments, deductions withheld from payments, transfers between
 * bank accounts and between entities, and the balance still payable per commitment.
 */

/* Invoices attached to a liquidation: (PKEMP, NUMSUB) is the liquidation. CONTROLE begins
 * with the invoice kind (S, M, A, P, X, V); NFE_AUTORIZACAO is the authorisation as typed. */
CREATE TABLE NOTA (
    PKEMP            INTEGER       NOT NULL,
    NUMSUB           INTEGER       NOT NULL,
    NOTA             VARCHAR(20)   NOT NULL,
    DTLAN            DATE          NOT NULL,
    CONTROLE         VARCHAR(10),
    MODELO_NF        VARCHAR(20),
    CHAVE_NOTA       VARCHAR(60),
    NFE_AUTORIZACAO  VARCHAR(30),
    SERIE_SELO       VARCHAR(10),
    NUMERO_SELO      VARCHAR(20),
    VALOR            NUMERIC(15,2),
    VLR_DESCONTO     NUMERIC(15,2),
    ISS_DESTACADO    NUMERIC(15,2),
    VLR_BRUTO        NUMERIC(15,2),
    CONSTRAINT PK_NOTA PRIMARY KEY (PKEMP, NUMSUB, NOTA),
    CONSTRAINT FK_NOTA_DESPES FOREIGN KEY (PKEMP) REFERENCES DESPES (PKEMP)
);
CREATE INDEX IX_NOTA_DTLAN ON NOTA (DTLAN);

/* The bank distribution of payments: which account paid how much of a payment (PKEMP,
 * NUMSUB), by which cheque or document. A row whose cheque text is DESCONTO is a discount
 * of the payment order. ORDPGSEQ numbers the rows of one payment order. */
CREATE TABLE RATEIO_PAGAMENTO (
    ID        INTEGER       NOT NULL,
    PKEMP     INTEGER       NOT NULL,
    NUMSUB    INTEGER       NOT NULL,
    NEMPG     INTEGER,
    ORDPG     INTEGER,
    ORDPGSEQ  INTEGER,
    CONTA     VARCHAR(12)   NOT NULL,
    DTLAN     DATE          NOT NULL,
    CHEQN     VARCHAR(30),
    VALOR     NUMERIC(15,2) NOT NULL,
    CONSTRAINT PK_RATEIO_PAGAMENTO PRIMARY KEY (ID),
    CONSTRAINT FK_RATEIO_PAGAMENTO_DESPES FOREIGN KEY (PKEMP) REFERENCES DESPES (PKEMP),
    CONSTRAINT FK_RATEIO_PAGAMENTO_DESCON FOREIGN KEY (CONTA) REFERENCES DESCON (CONTA)
);
CREATE INDEX IX_RATEIO_PAGAMENTO_PAR ON RATEIO_PAGAMENTO (PKEMP, NUMSUB);
CREATE INDEX IX_RATEIO_PAGAMENTO_DTLAN ON RATEIO_PAGAMENTO (DTLAN);

/* Deductions withheld from the payments of a commitment: the revenue item (RECDIS.FICHA)
 * that receives them and the bank account they go to. They name the commitment only; the
 * suite's own number of a deduction is none of the columns this system reads. */
CREATE TABLE DESCSUB (
    PKEMP   INTEGER       NOT NULL,
    FICHA   INTEGER       NOT NULL,
    CONTA   VARCHAR(12)   NOT NULL,
    VALOR   NUMERIC(15,2) NOT NULL,
    CONSTRAINT FK_DESCSUB_DESPES FOREIGN KEY (PKEMP) REFERENCES DESPES (PKEMP),
    CONSTRAINT FK_DESCSUB_RECDIS FOREIGN KEY (FICHA) REFERENCES RECDIS (FICHA),
    CONSTRAINT FK_DESCSUB_DESCON FOREIGN KEY (CONTA) REFERENCES DESCON (CONTA)
);
CREATE INDEX IX_DESCSUB_PKEMP ON DESCSUB (PKEMP);

/* Transfers between two bank accounts of the same entity. */
CREATE TABLE TRANSFERENCIA (
    NTRANSF       INTEGER       NOT NULL,
    DTLAN         DATE          NOT NULL,
    CONTAORIGEM   VARCHAR(12)   NOT NULL,
    CONTADESTINO  VARCHAR(12)   NOT NULL,
    CHEQN         VARCHAR(30),
    VALOR         NUMERIC(15,2) NOT NULL,
    NOME          VARCHAR(255),
    CONSTRAINT PK_TRANSFERENCIA PRIMARY KEY (NTRANSF),
    CONSTRAINT FK_TRANSFERENCIA_ORIGEM FOREIGN KEY (CONTAORIGEM) REFERENCES DESCON (CONTA),
    CONSTRAINT FK_TRANSFERENCIA_DESTINO FOREIGN KEY (CONTADESTINO) REFERENCES DESCON (CONTA)
);
CREATE INDEX IX_TRANSFERENCIA_DTLAN ON TRANSFERENCIA (DTLAN);

/* Transfers between the accounts of two entities (the chamber's allotment...). */
CREATE TABLE TRANSFENTIDADE (
    TRANSFENTIDADE  INTEGER       NOT NULL,
    DTLAN           DATE          NOT NULL,
    CONTAORIGEM     VARCHAR(12)   NOT NULL,
    CONTADESTINO    VARCHAR(12)   NOT NULL,
    CHEQUE          VARCHAR(30),
    VALOR           NUMERIC(15,2) NOT NULL,
    HISTO           VARCHAR(255),
    CONSTRAINT PK_TRANSFENTIDADE PRIMARY KEY (TRANSFENTIDADE),
    CONSTRAINT FK_TRANSFENTIDADE_ORIGEM FOREIGN KEY (CONTAORIGEM) REFERENCES DESCON (CONTA),
    CONSTRAINT FK_TRANSFENTIDADE_DESTINO FOREIGN KEY (CONTADESTINO) REFERENCES DESCON (CONTA)
);
CREATE INDEX IX_TRANSFENTIDADE_DTLAN ON TRANSFENTIDADE (DTLAN);

/* Annulments are found from the commitment they annul. */
CREATE INDEX IX_DESPES_PKEMPA ON DESPES (PKEMPA);

COMMIT;

/* What is still to pay of each commitment on DTFIM: its amount, less its annulments and
 * its payments up to that day (both included). One row per row of DESPES made by that day (an
 * annulment that carries the reversal of a payment has its own); a commitment made later owes
 * nothing yet. The dates are tested as values ("+ 0"): through their indexes every commitment
 * would scan the whole period up to DTFIM again. */
SET TERM ^ ;

CREATE PROCEDURE SITUACAO (DTFIM DATE)
RETURNS (
    PKEMP   INTEGER,
    APAGAR  NUMERIC(15,2)
)
AS
BEGIN
    FOR SELECT E.PKEMP,
               E.VADEM
             + COALESCE((SELECT SUM(A.VADEM) FROM DESPES A WHERE A.PKEMPA = E.PKEMP AND A.DATAE + 0 <= :DTFIM), 0)
             - COALESCE((SELECT SUM(S.VADEM) FROM DESSUB S WHERE S.PKEMP = E.PKEMP AND S.DTPAG + 0 <= :DTFIM), 0)
          FROM DESPES E
         WHERE E.DATAE <= :DTFIM
          INTO :PKEMP, :APAGAR
    DO
        SUSPEND;
END^

SET TERM ; ^

COMMIT;
