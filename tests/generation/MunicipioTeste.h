// A small municipality for the tests of the movement layouts: the city hall (1), the chamber (2)
// and a health fund (3), four organs, two resource groups, one allocation per organ, bank
// accounts and creditors. A monthly consolidated run of the city hall takes entities 1 and 3.
#pragma once

inline const char *kMunicipioTeste = R"SQL(
INSERT INTO CADCLI (CGC, CLNT1, ENDERE, CID, UF, PRE, MEXER, VORNE_REC)
  VALUES ('12.345.678/0001-95', 'Município de Açaí', 'Rua da Conceição, 10', 'Açaí', 'CE', 'Raimundo Nonato', 2026, '0102');
INSERT INTO TABPODER (PODER, NOME, CODTCE) VALUES ('01', 'Poder Executivo', '01');
INSERT INTO TABPODER (PODER, NOME, CODTCE) VALUES ('02', 'Poder Legislativo', '02');
INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('01', '02', 'Finanças');
INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('01', '03', 'Educação');
INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('01', '04', 'Saúde');
INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('02', '01', 'Câmara');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODLO, CODTCE) VALUES ('01', '02', '01', 'Secretaria de Finanças', '01.02.01', '2');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODLO, CODTCE) VALUES ('01', '03', '01', 'Secretaria de Educação', '01.03.01', '3');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODLO, CODTCE) VALUES ('01', '04', '01', 'Fundo de Saúde', '01.04.01', '4');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODLO, CODTCE) VALUES ('02', '01', '01', 'Câmara Municipal', '02.01.01', '7');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, PODER, CODMUNTCE) VALUES (1, 'Prefeitura Municipal de Açaí', 1, '01', 141);
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, PODER, CODMUNTCE) VALUES (2, 'Câmara Municipal de Açaí', 2, '02', 141);
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, PODER, CODMUNTCE) VALUES (3, 'Fundo Municipal de Saúde', 3, '01', 12);
INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC, FONGRUPOTCE, FONTIPO) VALUES ('001', 'Recursos Ordinários', '100', 1);
INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC, FONGRUPOTCE, FONTIPO) VALUES ('002', 'Ensino', '101', 2);
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, FONGRUPO, FONRO, CODLO, EXTRA, DOTAC, CREDITO)
  VALUES (1, 1, '01', '02', '01', '04', '122', '0002', '2005', '2005', '3.3.90.30.00', '001', '1001000000', '01.02.01', 'N', 1000, NULL);
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, FONGRUPO, FONRO, CODLO, EXTRA, DOTAC, CREDITO)
  VALUES (2, 1, '01', '03', '01', '12', '361', '0010', '1010', '1010', '4.4.90.51.00', '002', '1101000000', '01.03.01', 'N', 0, 'EX');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, FONGRUPO, FONRO, CODLO, EXTRA, DOTAC, CREDITO)
  VALUES (3, 3, '01', '04', '01', '10', '301', '0020', '2030', '2030', '3.3.90.39.00', '001', '1', '01.04.01', 'N', 0, NULL);
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, FONGRUPO, FONRO, CODLO, EXTRA, DOTAC, CREDITO)
  VALUES (4, 2, '02', '01', '01', '01', '031', '0001', '2001', '2001', '3.1.90.11.00', '001', '1001000000', '02.01.01', 'N', 500, NULL);
COMMIT;
)SQL";

// The lines of a file as written: each followed by CR LF.
inline QByteArray LinhasArquivo(std::initializer_list<const char *> ls)
{
    QByteArray b;
    for (const char *l : ls)
        b += QByteArray(l) + "\r\n";
    return b;
}
