#include "LayoutsSIM.h"

namespace {

const std::vector<LayoutSIM> kLayouts = {
    {1, "103", "OR.BAS", u"ÓRGÃOS", "CheckBAS", u"OR. BAS 103 - Órgãos", u""},
    {2, "104", "UO.BAS", u"UNIDADES ORÇAMENTÁRIAS", "CheckBAS", u"UO. BAS 104 -Unidades Orçamentárias", u""},
    {3, "200", "DO.ORC", u"DADOS DO ORÇAMENTO", "CheckORC", u"DO. ORC 200 - Dados do Orçamento", u""},
    {4, "201", "RE.ORC", u"ORÇAMENTO DE RECEITAS POR CATEG. ECONÔMICA", "CheckORC", u"RE. ORC 201 - Orç. de Rec. por Categ. Econ.", u""},
    {5, "202", "DE.ORC", u"ORÇAMENTO DE DESPESAS POR CATEG. ECONÔMICA", "CheckORC", u"DE. ORC 202 - Orç. de Desp. Por Categ. Econ.", u""},
    {6, "203", "PA.ORC", u"ORÇAMENTO DE DESPESAS POR PROJETOS E ATIVIDADES", "CheckORC", u"PA. ORC 203 - Orç. de Desp. por Proj. e Ativ.", u""},
    {7, "204", "EP.ORC", u"ELEMENTOS DE DESPESAS POR PROJETOS E ATIVIDADES", "CheckORC", u"EP. ORC 204 - Elem. de Desp. por Proj. e Ativ.", u""},
    {8, "205", "PG.ORC", u"PROGRAMAS DE GOVERNO", "CheckORC", u"PG. ORC 205 - Programas de Governo", u""},
    {9, "101", "GE.BAS", u"GESTORES", "CheckBAS", u"GE. BAS 101 - Gestores", u""},
    {10, "106", "CB.BAS", u"CONTAS BANCÁRIAS DO MUNICÍPIO", "CheckBAS", u"CB. BAS 106 - Contas Bancárias do Município", u""},
    {11, "107", "XC.BAS", u"CONTAS EXTRA-ORÇAMENTÁRIAS", "CheckBAS", u"XC. BAS 107 - Contas Extra-Orçamentárias", u""},
    {12, "108", "UG.BAS", u"UNIDADES GESTORAS", "CheckBAS", u"UG. BAS 108 - Unidades Gestoras", u""},
    {13, "109", "OD.BAS", u"ORDENADORES DE DESPESAS", "CheckBAS", u"OD. BAS 109 - Ordenadores de Despesas", u""},
    {14, "301", "BR.BAL", u"BALANCETES DE RECEITAS ORÇAMENTÁRIAS", "CheckBAL", u"BR. BAL 301 - Balanc. de Rec. Orç.", u""},
    {15, "302", "BD.BAL", u"BALANCETES DE DESPESAS ORÇAMENTÁRIAS", "CheckBAL", u"BD. BAL 302 - Balanc. de Desp. Orç.", u""},
    {16, "303", "RX.BAL", u"BALANCETES DE RECEITAS EXTRA-ORÇAMENTÁRIAS", "CheckBAL", u"RX. BAL 303 - Bal. Rec. Extra-Orç.", u""},
    {17, "304", "DX.BAL", u"BALANCETES DE DESPESAS EXTRA-ORÇAMENTÁRIAS", "CheckBAL", u"DX. BAL 304 - Bal. Desp. Extra-Orç.", u""},
    {18, "305", "BC.BAL", u"BALANCETE CONTÁBIL", "CheckBAL", u"", u""},
    {19, "306", "BB.BAL", u"BALANCETE CONTÁBIL - CONTAS BANCÁRIAS", "CheckBAL", u"", u""},
    {20, "307", "BE.BAL", u"BALANCETE CONTÁBIL - RECEITAS", "CheckBAL", u"", u""},
    {21, "308", "BA.BAL", u"BALANCETE CONTÁBIL - DESPESAS", "CheckBAL", u"", u""},
    {22, "401", "TR.DCR", u"TALÕES DE RECEITAS ORÇAMENTÁRIAS", "CheckDCR", u"TR. DCR 401 - Talões de Rec. Orç.", u""},
    {23, "402", "AT.DCR", u"ANULAÇÕES DE TALÕES DE RECEITAS ORÇAMENTÁRIAS", "CheckDCR", u"AT. DCR 402 - Anul. de Talões Rec. Orç.", u""},
    {24, "403", "TX.DCR", u"TALÕES DE RECEITAS EXTRA-ORÇAMENTÁRIAS", "CheckDCR", u"TX. DCR 403 - Talões de Rec. Extra-Orç.", u""},
    {25, "404", "AX.DCR", u"ANULAÇÕES DE TALÕES DE RECEITAS  EXTRA-ORÇAMENTÁRIAS", "CheckDCR", u"AX. DCR 404 - Anul. de Talões Rec. Extra-Orç.", u""},
    {26, "501", "LI.LCO", u"PROCESSOS ADMINISTRATIVOS PARA AQUISIÇÕES DE BENS E SERVIÇOS", "CheckLCO", u"LI. LCO 501 - Proc. Adm. p/ Aq. de Bens e Serv.", u""},
    {27, "502", "PE.LCO", u"PUBLICAÇÕES DE PROCS. ADMIN. PARA AQUISIÇÕES DE BENS E SERVIÇOS", "CheckLCO", u"PE. LCO 502 - Pub. de proc. admin. p/ Aq. de Bens e Serv.", u""},
    {28, "503", "CL.LCO", u"COMISSÕES DE LICITAÇÃO", "CheckLCO", u"CL. LCO 503 - Comissões de Licitação", u""},
    {29, "504", "MC.LCO", u"MEMBROS DAS COMISSÕES DE LICITAÇÃO", "CheckLCO", u"MC. LCO 504 - Membros das comissões de Licitação", u""},
    {30, "505", "LT.LCO", u"LICITANTES E FORNECEDORES DE BENS E SERVIÇOS", "CheckLCO", u"LT. LCO 505 - Licitantes e fornecedores de bens e serviços", u""},
    {31, "506", "TL.LCO", u"ITENS QUE COMPÕEM OS BENS E SERVIÇOS", "CheckLCO", u"TL. LCO 506 - Itens Compõem os bens e serviços", u""},
    {32, "507", "DL.LCO", u"DOTAÇÕES UTILIZADAS PARA AQUISIÇÃO DE BENS E SERVIÇOS", "CheckLCO", u"DL. LCO 507 - Dotações Ut. para Aquisição de Bens e Serv.", u""},
    {33, "511", "CO.LCO", u"CONTRATOS", "CheckLCO", u"CO. LCO 511 - Contratos", u""},
    {34, "513", "CT.LCO", u"CONTRATADOS", "CheckLCO", u"CT. LCO 513 - Contratados", u""},
    {35, "531", "PC.OSC", u"PROCESSOS ADMINISTRATIVOS PARA PARCERIAS", "CheckOSC", u"PC. OSC 531 - Proc. Adm. para Parcerias", u""},
    {36, "532", "PP.OSC", u"PUBLICAÇÕES DE EDITAIS DOS PROCS. ADMIN. PARA PARCERIAS", "CheckOSC", u"PP. OSC 532 - Pub. de Editais Proc. Adm. para Parcerias", u""},
    {37, "533", "CC.OSC", u"COMISSÕES DAS PARCERIAS", "CheckOSC", u"CC. OSC 533 - Comissões das parcerias", u""},
    {38, "534", "MS.OSC", u"MEMBROS DAS COMISSÕES DAS PARCERIAS", "CheckOSC", u"MS. OSC 534 - Membros das comissões das parcerias", u""},
    {39, "535", "OC.OSC", u"ORGANIZAÇÕES DA SOCIEDADE CIVIL", "CheckOSC", u"OC. OSC 535 - Organizações da Sociedade Cívil", u""},
    {40, "536", "DS.OSC", u"DOTAÇÕES UTILIZADAS PARA PARCERIAS", "CheckOSC", u"DS. OSC 536 - Dotações Utilizadas para Parcerias", u""},
    {41, "537", "PS.OSC", u"PARCERIAS", "CheckOSC", u"PS. OSC 537 - Parcerias", u""},
    {42, "601", "NE.DCD", u"NOTAS DE EMPENHOS", "CheckDCD", u"NE. DCD 601 - Notas de Empenhos", u""},
    {43, "602", "NF.DCD", u"NOTAS FISCAIS", "CheckDCD", u"NF. DCD 602 - Notas Fiscais", u""},
    {44, "603", "IF.DCD", u"ITENS DAS NOTAS FISCAIS", "CheckDCD", u"IF. DCD 603 - Itens das Notas Fiscais", u""},
    {45, "604", "NP.DCD", u"NOTAS DE PAGAMENTOS", "CheckDCD", u"NP. DCD 604 - Notas de Pagamentos", u""},
    {46, "605", "CP.DCD", u"CHEQUES DAS NOTAS DE PAGAMENTOS", "CheckDCD", u"CP. DCD 605 - Cheques das notas de pagamentos", u""},
    {47, "606", "AE.DCD", u"NOTAS DE ANULAÇÕES DE EMPENHOS", "CheckDCD", u"AE. DCD 606 - Notas de Anulações de Empenhos", u""},
    {48, "607", "EF.DCD", u"ESTORNOS E TRANSFERÊNCIAS FINANCEIRAS", "CheckDCD", u"EF. DCD 607 - Estornos e transferências Financeiras", u""},
    {49, "609", "DP.DCD", u"DEDUÇÕES DE NOTAS DE PAGAMENTOS", "CheckDCD", u"DP. DCD 609 - Deduções de notas de pagamentos", u""},
    {50, "610", "EL.DCD", u"ESTORNOS DE LIQUIDAÇÃO", "CheckDCD", u"EL. DCD 610 - Estornos de Liquidações", u""},
    {51, "611", "EG.DCD", u"ESTORNOS DE PAGAMENTOS", "CheckDCD", u"EG. DCD 611 - Estornos de Pagamentos", u""},
    {52, "612", "LQ.DCD", u"LIQUIDAÇÕES", "CheckDCD", u"LQ. DCD 612 - Liquidações", u""},
    {53, "613", "PF.DCD", u"NOTAS DE PAGAMENTOS DAS FOLHAS", "CheckDCD", u"PF. DCD 613 - Notas de Pagamentos das Folhas", u""},
    {54, "614", "XD.DCD", u"DESPESAS EXTRA-ORÇAMENTÁRIAS", "CheckDCD", u"XD. DCD 614 - Despesas Extra-Orçamentárias", u""},
    {55, "615", "XE.DCD", u"ESTORNOS DE DESPESAS EXTRA-ORÇAMENTÁRIAS", "CheckDCD", u"XE. DCD 615 - Estornos de Despesas Extra-Orçamentárias", u""},
    {56, "701", "CA.CRD", u"ABERTURA DE CRÉDITOS ADICIONAIS", "CheckCRD", u"CA. CRD 701 - Abertura de Créditos Adicionais", u""},
    {57, "702", "FA.CRD", u"FONTES PARA ABERT. DE CRÉDITO POR ANULAÇÃO DE DOTAÇÃO", "CheckCRD", u"FA. CRD 702 - Fontes para Abert. de Cr. por Anul. de Dot.", u"Fontes para Abertura de crédito por anulação de dotação"},
    {58, "703", "RT.CRD", u"REMANEJAMENTOS, TRANSPOSIÇÕES E TRANSFERÊNCIAS DE DOTAÇÕES", "CheckCRD", u"RT. CRD 703 - Remanejamentos, transp. e transf. dotação", u""},
    {59, "704", "DT.CRD", u"DESTINAÇÃO DE REMANEJAM., TRANSPOSIÇÕES E TRANSF. DE DOTAÇÃO", "CheckCRD", u"DT. CRD 704 - Destinação de Remanej., transp e transf. d.", u"Destinação de remanejamento, transposições e transferencias de dotação"},
    {60, "705", "MF.CRD", u"MOVIMENTAÇÃO DE FONTE DE RECURSOS", "CheckCRD", u"MF. CRD 705 - Movimentação de fonte de Recursos", u""},
    {61, "805", "DA.OUT", u"DIÁRIAS", "CheckOUT", u"DA. OUT 805 - DIÁRIAS", u""},
    {62, "807", "TF.OUT", u"TRANSFERÊNCIAS FEDERAIS E ESTADUAIS", "CheckOUT", u"TF. OUT 807 - Transferências Federais e Estaduais", u""},
    {63, "901", "OS.OSE", u"OBRAS MUNICIPAIS OU SERVIÇOS DE ENGENHARIA", "CheckOSE", u"OS. OSE 901 - Obras Municipais ou serv. de engenharia", u""},
    {64, "902", "MO.OSE", u"MEDIÇÕES DE OBRAS DO MUNICÍPIO", "CheckOSE", u"MO. OSE 902 - Medições de obras do município", u""},
    {65, "903", "SO.OSE", u"STATUS DA OBRA OU SERVIÇO DE ENGENHARIA", "CheckOSE", u"SO. OSE 903 - Status da obra ou serviço de engenharia", u""},
    {66, "951", "AP.CPF", u"AGENTES PÚBLICOS MUNICIPAIS", "CheckCPF", u"AP. CPF 951 - Agentes públicos Municipais", u""},
    {67, "952", "DS.CPF", u"DESLIGAMENTOS DE AGENTES PÚBLICOS", "CheckCPF", u"DS. CPF 952 - Desligamentos de agentes públicos", u""},
    {68, "953", "RA.CPF", u"REINGRESSOS DE AGENTES PÚBLICOS", "CheckCPF", u"RA. CPF 953 - Reingressos de agentes públicos", u""},
    {69, "954", "IR.CPF", u"ITENS REMUNERATÓRIOS", "CheckCPF", u"IR. CPF 954 - Itens Remuneratórios", u""},
    {70, "955", "ER.CPF", u"EXTINÇÃO DE ITENS REMUNERATÓRIOS", "CheckCPF", u"ER. CPF 955 - Extinção de Itens Remuneratórios", u""},
    {71, "956", "CR.CPF", u"CONCESSÃO DE ITENS REMUNERATÓRIOS A AGENTES. PÚBLICOS", "CheckCPF", u"CR. CPF 956 - Conc. de Itens Remuneratorios a ag. pub.", u""},
    {72, "957", "SR.CPF", u"SUSPENSÃO DE ITENS REMUNERATÓRIOS A AGENTES. PÚBLICOS", "CheckCPF", u"SR. CPF 957 - Susp. de Itens Remuneratórios a ag. pub.", u""},
    {73, "958", "FP.CPF", u"FOLHAS DE PAGAMENTOS", "CheckCPF", u"FP. CPF 958 - Folhas de Pagamentos", u""},
    {74, "959", "AF.CPF", u"AGENTES PÚBLICOS DA FOLHA", "CheckCPF", u"AF. CPF 959 - Agentes públicos da folha", u""},
    {75, "980", "BP.PAT", u"BENS INCORPORADOS AO PATRIMÔNIO DO MUNICÍPIO", "CheckPAT", u"BP. PAT 980 - Bens incorp. ao patrimônio do município", u""},
    {76, "981", "BO.PAT", u"CONTROLE DE BENS POR UNIDADES ORÇAMENTÁRIAS", "CheckPAT", u"BO. PAT 981 - Controle de Bens por Unid. Orçamentária", u""},
    {77, "982", "RB.PAT", u"REAVALIAÇÕES E BAIXAS DE BENS DO MUNICÍPIO", "CheckPAT", u"RB. PAT 982 - Reavaliações e baixas de bens do Mun.", u""},
    {78, "983", "BN.PAT", u"CONTROLE DE BENS POR NOTAS DE EMPENHOS", "CheckPAT", u"BN. PAT 983 - Controle de bens por notas de empenhos", u""},
    {79, "984", "RP.PAT", u"CONTAS REDUTORAS DOS BENS INCORPORADOS AO PATRIMÔNIO DO MUNICÍPIO", "CheckPAT", u"RP. PAT 984 - Contas Redutoras dos bens inc. ao pat. Mun", u""},
    {80, "965", "CI.RPP", u"COMITÊ DE INVESTIMENTOS DO RPPS", "CheckRPP", u"CI. RPP 965 - Comitê de Investimentos do RPPS", u""},
    {81, "966", "MI.RPP", u"MEMBROS DO COMITÊ DE INVESTIMENTOS DO RPPS", "CheckRPP", u"MI. RPP 966 - Membros do comitê de inv. do RPPS", u""},
    {82, "967", "IN.RPP", u"INVESTIMENTOS DO RPPS", "CheckRPP", u"IN. RPP 967 - Investimentos do RPPS", u""},
    {83, "968", "CN.RPP", u"CONSELHO DO RPPS", "CheckRPP", u"CN. RPP 968 - Conselho do RPPS", u""},
    {84, "969", "ME.RPP", u"MEMBROS DO CONSELHO DO RPPS", "CheckRPP", u"ME. RPP 969 - Membros do conselho do RPPS", u""},
    {85, "970", "LR.RPP", u"LEGISLAÇÃO DO RPPS", "CheckRPP", u"LR. RPP 970 - Legislação do RPPS", u""},
    {86, "971", "AR.RPP", u"ALOCAÇÃO DE RECURSOS DO RPPS", "CheckRPP", u"AR. RPP 971 - Alocação de recursos do RPPS", u""},
    {87, "972", "PR.RPP", u"PARCELAMENTOS DO RPPS", "CheckRPP", u"PR. RPP 972 - Parcelamentos do RPPS", u""},
    {88, "973", "BS.RPP", u"BENEFÍCIO SEGURADO RPPS", "CheckRPP", u"BS. RPP 973 - Benefícios segurado RPPS", u""},
    {89, "974", "PN.RPP", u"PENSIONISTAS", "CheckRPP", u"PN. RPP 974 - Pensionistas", u""},
    {90, "999", "RC.CTR", u"RESPONSÁVEIS PELA GERAÇÃO E ENVIO DE CONTAS MENSAIS", "CheckCTR", u"RC. CTR 999 - Resp. pela Ger. e Envio de C. Mensais", u""},
};

}  // namespace

QString LayoutSIM::NomeCaixa() const
{
    return (QStringLiteral("ch") + Arquivo().left(2) + Extensao() + Codigo()).toLower();
}

QString LayoutSIM::NomeArquivo(const QString &prefixo) const
{
    return Arquivo().left(2) + prefixo + Arquivo().mid(2);
}

const std::vector<LayoutSIM> &LayoutsSIM() { return kLayouts; }

const LayoutSIM *LayoutPorCodigo(const QString &codigo)
{
    for (const LayoutSIM &l : kLayouts)
        if (l.Codigo() == codigo)
            return &l;
    return nullptr;
}

const std::vector<const char *> &GruposSIM()
{
    static const std::vector<const char *> grupos = {
        "CheckBAS", "CheckORC", "CheckBAL", "CheckDCR", "CheckLCO", "CheckOSC", "CheckDCD",
        "CheckCRD", "CheckOUT", "CheckOSE", "CheckCPF", "CheckRPP", "CheckPAT", "CheckCTR",
    };
    return grupos;
}
