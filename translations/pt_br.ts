<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en_US">
<context>
    <name>SiteAssignDialog</name>
    <message>
        <source>Assign addresses</source>
        <translation>Atribuir endereços</translation>
    </message>
    <message>
        <source>Start address:</source>
        <translation>Endereço inicial:</translation>
    </message>
    <message>
        <source>Netmask:</source>
        <translation>Máscara de rede:</translation>
    </message>
    <message>
        <source>Gateway:</source>
        <translation>Gateway:</translation>
    </message>
    <message>
        <source>Plan</source>
        <translation>Planejar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>SiteAssignPlanDialog</name>
    <message>
        <source>Addresses to assign</source>
        <translation>Endereços a atribuir</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Endereço</translation>
    </message>
    <message>
        <source>New address</source>
        <translation>Novo endereço</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>SiteListenDialog</name>
    <message>
        <source>Listen for reports</source>
        <translation>Escutar leituras</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>Tipo:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Porta:</translation>
    </message>
    <message>
        <source>Point the readers&apos; server address at this computer and this port; each report is answered as the test tab does.</source>
        <translation>Aponte o endereço de servidor dos dispositivos para este computador e esta porta; cada leitura é respondida como na aba de teste.</translation>
    </message>
    <message>
        <source>Listen</source>
        <translation>Escutar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>SitePreviewDialog</name>
    <message>
        <source>Changes to send</source>
        <translation>Alterações a enviar</translation>
    </message>
    <message>
        <source>Every field of the chosen groups that differs on a reader:</source>
        <translation>Todos os campos dos grupos escolhidos que diferem em um dispositivo:</translation>
    </message>
    <message>
        <source>The fields edited since the form was last filled, where they differ on a reader:</source>
        <translation>Os campos editados desde o último preenchimento do formulário, onde diferem em um dispositivo:</translation>
    </message>
    <message>
        <source>Warning: the setting form was never filled from a reader or a file. Its values are the start-up ones and what was typed since.</source>
        <translation>Aviso: o formulário de configuração nunca foi preenchido a partir de um dispositivo ou de um arquivo. Seus valores são os da inicialização e o que foi digitado desde então.</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>SiteRangesDialog</name>
    <message>
        <source>Search ranges</source>
        <translation>Faixas de procura</translation>
    </message>
    <message>
        <source>Address ranges searched one by one besides the local networks
(for example 192.0.2.0/24, 198.51.100.7), separated by commas:</source>
        <translation>Faixas de endereços procuradas uma a uma além das redes locais
(por exemplo 192.0.2.0/24, 198.51.100.7), separadas por vírgulas:</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salvar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>SiteRestoreDialog</name>
    <message>
        <source>Restore a backup</source>
        <translation>Restaurar um backup</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>SiteTab</name>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Endereço</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modo</translation>
    </message>
    <message>
        <source>Netmask</source>
        <translation>Máscara de rede</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>Gateway</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Servidor</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Porta</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>Seen</source>
        <translation>Última resposta</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Resultado</translation>
    </message>
    <message>
        <source>verified</source>
        <translation>verificado</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Estático</translation>
    </message>
    <message>
        <source>Address %1 is also held by %2</source>
        <translation>O endereço %1 também é usado por %2</translation>
    </message>
    <message>
        <source>Name %1 is also used by the reader at %2</source>
        <translation>O nome %1 também é usado pelo dispositivo em %2</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>Instalação</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <source>Also search range…</source>
        <translation>Procurar também na faixa…</translation>
    </message>
    <message>
        <source>Check all</source>
        <translation>Marcar todos</translation>
    </message>
    <message>
        <source>Check none</source>
        <translation>Desmarcar todos</translation>
    </message>
    <message>
        <source>Filter:</source>
        <translation>Filtro:</translation>
    </message>
    <message>
        <source>Export CSV…</source>
        <translation>Exportar CSV…</translation>
    </message>
    <message>
        <source>Groups to apply:</source>
        <translation>Grupos a aplicar:</translation>
    </message>
    <message>
        <source>Network (without address)</source>
        <translation>Rede (sem o endereço)</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>External</source>
        <translation>Adicionais</translation>
    </message>
    <message>
        <source>Apply to checked</source>
        <translation>Aplicar aos marcados</translation>
    </message>
    <message>
        <source>Assign addresses…</source>
        <translation>Atribuir endereços…</translation>
    </message>
    <message>
        <source>Restore…</source>
        <translation>Restaurar…</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>any column</source>
        <translation>qualquer coluna</translation>
    </message>
    <message>
        <source>Search ranges: %1</source>
        <translation>Faixas de procura: %1</translation>
    </message>
    <message>
        <source>Netmask %1, gateway %2. Each reader is verified at its new address.</source>
        <translation>Máscara %1, gateway %2. Cada dispositivo é verificado no novo endereço.</translation>
    </message>
    <message>
        <source>Choose a folder for the backups</source>
        <translation>Escolha uma pasta para os backups</translation>
    </message>
    <message>
        <source>Select the reader to restore onto.</source>
        <translation>Selecione o dispositivo a restaurar.</translation>
    </message>
    <message>
        <source>Choose a backup file</source>
        <translation>Escolha um arquivo de backup</translation>
    </message>
    <message>
        <source>Block files (*.block);;All files (*)</source>
        <translation>Arquivos de bloco (*.block);;Todos os arquivos (*)</translation>
    </message>
    <message>
        <source>Restore %1 onto %2 (%3)?</source>
        <translation>Restaurar %1 em %2 (%3)?</translation>
    </message>
    <message>
        <source>Save the table</source>
        <translation>Salvar a tabela</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Arquivos CSV (*.csv)</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>Não foi possível gravar %1: %2</translation>
    </message>
    <message>
        <source>The table is saved in %1.</source>
        <translation>A tabela foi salva em %1.</translation>
    </message>
    <message>
        <source>The search range %1 is not valid: %2</source>
        <translation>A faixa de procura %1 não é válida: %2</translation>
    </message>
    <message>
        <source>The socket for the readers could not be opened: %1</source>
        <translation>Não foi possível abrir o soquete para os dispositivos: %1</translation>
    </message>
    <message>
        <source>Another run is going on; wait for it or press Stop.</source>
        <translation>Outra execução está em andamento; aguarde ou pressione Parar.</translation>
    </message>
    <message>
        <source>The search could not start: %1</source>
        <translation>Não foi possível iniciar a procura: %1</translation>
    </message>
    <message>
        <source>Searching for readers…</source>
        <translation>Procurando dispositivos…</translation>
    </message>
    <message>
        <source>Check at least one reader.</source>
        <translation>Marque pelo menos um dispositivo.</translation>
    </message>
    <message>
        <source>Choose at least one group to apply.</source>
        <translation>Escolha pelo menos um grupo a aplicar.</translation>
    </message>
    <message>
        <source>%1 is not valid in the setting form; nothing was sent.</source>
        <translation>Valor inválido em %1 no formulário de configuração; nada foi enviado.</translation>
    </message>
    <message>
        <source>The setting form holds a value no reader takes: %1</source>
        <translation>O formulário de configuração tem um valor que nenhum dispositivo aceita: %1</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>aguardando</translation>
    </message>
    <message>
        <source>writing</source>
        <translation>gravando</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>interrompido</translation>
    </message>
    <message>
        <source>not verified</source>
        <translation>não verificado</translation>
    </message>
    <message>
        <source>no reply</source>
        <translation>sem resposta</translation>
    </message>
    <message>
        <source>bad value</source>
        <translation>valor inválido</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>Não foi possível criar a pasta %1.</translation>
    </message>
    <message>
        <source>reading</source>
        <translation>lendo</translation>
    </message>
    <message>
        <source>not saved</source>
        <translation>não salvo</translation>
    </message>
    <message>
        <source>saved</source>
        <translation>salvo</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>Não foi possível ler %1: %2</translation>
    </message>
    <message>
        <source>%1 is in the setting form.</source>
        <translation>%1 está no formulário de configuração.</translation>
    </message>
    <message>
        <source>%1 is not an address.</source>
        <translation>%1 não é um endereço.</translation>
    </message>
    <message>
        <source>Load into form…</source>
        <translation>Carregar no formulário…</translation>
    </message>
    <message numerus="yes">
        <source>Searching for readers… %n answered</source>
        <translation>
            <numerusform>Procurando dispositivos… %n respondeu</numerusform>
            <numerusform>Procurando dispositivos… %n responderam</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n readers listed, %1 answered this refresh.</source>
        <translation>
            <numerusform>%n dispositivo listado; respostas nesta atualização: %1.</numerusform>
            <numerusform>%n dispositivos listados; respostas nesta atualização: %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Writing to %n readers…</source>
        <translation>
            <numerusform>Gravando em %n dispositivo…</numerusform>
            <numerusform>Gravando em %n dispositivos…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n readers verified, %2 failed.</source>
        <translation>
            <numerusform>%1 de %n dispositivo verificado, %2 com falha.</numerusform>
            <numerusform>%1 de %n dispositivos verificados, %2 com falha.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Saving %n backups…</source>
        <translation>
            <numerusform>Salvando %n backup…</numerusform>
            <numerusform>Salvando %n backups…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n backups saved in %1, %2 failed.</source>
        <translation>
            <numerusform>%n backup salvo em %1, %2 com falha.</numerusform>
            <numerusform>%n backups salvos em %1, %2 com falha.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Not enough free addresses from %1 in its network: %n readers, %2 addresses.</source>
        <translation>
            <numerusform>Não há endereços livres suficientes a partir de %1 na rede: %n dispositivo, %2 endereços.</numerusform>
            <numerusform>Não há endereços livres suficientes a partir de %1 na rede: %n dispositivos, %2 endereços.</numerusform>
        </translation>
    </message>
    <message>
        <source>Backups exist already</source>
        <translation>Os backups já existem</translation>
    </message>
    <message>
        <source>Replace all</source>
        <translation>Substituir todos</translation>
    </message>
    <message>
        <source>Keep both</source>
        <translation>Manter ambos</translation>
    </message>
    <message>
        <source>Keep both names the new backups with the time of this run.</source>
        <translation>Manter ambos nomeia os novos backups com a hora desta execução.</translation>
    </message>
    <message>
        <source>The table holds %1 readers, its most; further readers are counted, not listed.</source>
        <translation>A tabela contém %1 dispositivos, o seu máximo; os demais dispositivos são contados, não listados.</translation>
    </message>
    <message>
        <source>%1 readers listed, the table&apos;s most; %2 further readers answered and are not listed.</source>
        <translation>%1 dispositivos listados, o máximo da tabela; outros %2 dispositivos responderam e não estão listados.</translation>
    </message>
    <message>
        <source>exists</source>
        <translation>já existe</translation>
    </message>
    <message>
        <source>Also restore the network group: the reader moves to %1 (and takes the file&apos;s netmask, gateway, DNS, server)</source>
        <translation>Restaurar também o grupo de rede: o dispositivo passa para %1 (e assume a máscara, o gateway, o DNS e o servidor do arquivo)</translation>
    </message>
    <message>
        <source>Move it</source>
        <translation>Mover</translation>
    </message>
    <message>
        <source>This reader did not answer the last refresh; another reader may hold its address now. Refresh, and write or back it up once it answers again.</source>
        <translation>Este dispositivo não respondeu à última atualização; outro dispositivo pode estar com o endereço dele agora. Atualize e grave ou faça o backup quando ele voltar a responder.</translation>
    </message>
    <message>
        <source>Another row holds this name or this address too, so which reader answers is chance. Give each reader a name and an address of its own, then refresh.</source>
        <translation>Outra linha também tem este nome ou este endereço, então qual dispositivo responde é acaso. Dê a cada dispositivo um nome e um endereço próprios e atualize.</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>recusado</translation>
    </message>
    <message>
        <source>partial</source>
        <translation>parcial</translation>
    </message>
    <message>
        <source>%1 would move to %2, on a network this computer has no address on: it could not reach the reader there or verify it. Move it all the same?</source>
        <translation>%1 passaria para %2, numa rede em que este computador não tem endereço: ele não conseguiria alcançar o dispositivo lá nem verificar o dispositivo. Mover mesmo assim?</translation>
    </message>
    <message>
        <source>The addresses are on no network of this computer; nothing was sent.</source>
        <translation>Os endereços não estão em nenhuma rede deste computador; nada foi enviado.</translation>
    </message>
    <message>
        <source>verified, with warnings</source>
        <translation>verificado, com avisos</translation>
    </message>
    <message>
        <source>%1 is on no network of this computer; nothing was sent.</source>
        <translation>%1 não está em nenhuma rede deste computador; nada foi enviado.</translation>
    </message>
    <message>
        <source>The plan cannot work: %1</source>
        <translation>O plano não pode funcionar: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n checked</source>
        <translation>
            <numerusform>%n marcado</numerusform>
            <numerusform>%n marcados</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n checked, %1 of them hidden by the filter and left out</source>
        <translation>
            <numerusform>%n marcado; ocultos pelo filtro e deixados de fora: %1</numerusform>
            <numerusform>%n marcados; ocultos pelo filtro e deixados de fora: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 (%2): %3</source>
        <translation>%1 (%2): %3</translation>
    </message>
    <message>
        <source>Whole groups</source>
        <translation>Grupos inteiros</translation>
    </message>
    <message>
        <source>Send every field of the chosen groups, not only those edited since the form was last filled</source>
        <translation>Enviar todos os campos dos grupos escolhidos, não só os editados desde o último preenchimento do formulário</translation>
    </message>
    <message numerus="yes">
        <source>Reading %n readers to show what would change…</source>
        <translation>
            <numerusform>Lendo %n dispositivo para mostrar o que mudaria…</numerusform>
            <numerusform>Lendo %n dispositivos para mostrar o que mudaria…</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1: ✗ %2, nothing is sent</source>
        <translation>%1: ✗ %2, nada é enviado</translation>
    </message>
    <message>
        <source>%1: no change</source>
        <translation>%1: sem alteração</translation>
    </message>
    <message>
        <source>%1: changes: %2</source>
        <translation>%1: alterações: %2</translation>
    </message>
    <message>
        <source>Stopped; nothing was sent.</source>
        <translation>Interrompido; nada foi enviado.</translation>
    </message>
    <message>
        <source>Nothing was sent.</source>
        <translation>Nada foi enviado.</translation>
    </message>
    <message>
        <source>No checked reader needs a change; nothing was sent.</source>
        <translation>Nenhum dispositivo marcado precisa de alteração; nada foi enviado.</translation>
    </message>
    <message>
        <source>no change needed</source>
        <translation>nenhuma alteração necessária</translation>
    </message>
    <message>
        <source>No field of the chosen groups was edited since the form was filled; nothing to send. Tick &quot;Whole groups&quot; to send them all.</source>
        <translation>Nenhum campo dos grupos escolhidos foi editado desde o preenchimento do formulário; nada a enviar. Marque &quot;Grupos inteiros&quot; para enviar todos.</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>Leituras</translation>
    </message>
    <message>
        <source>Last report</source>
        <translation>Última leitura</translation>
    </message>
    <message>
        <source>unknown sender</source>
        <translation>remetente desconhecido</translation>
    </message>
    <message>
        <source>unknown sender, SN %1</source>
        <translation>remetente desconhecido, SN %1</translation>
    </message>
    <message>
        <source>Listen for reports…</source>
        <translation>Escutar leituras…</translation>
    </message>
    <message>
        <source>Stop listening</source>
        <translation>Parar de escutar</translation>
    </message>
    <message>
        <source>Not reported yet</source>
        <translation>Ainda sem leitura</translation>
    </message>
    <message>
        <source>Listening on %1 port %2</source>
        <translation>Escutando em %1, porta %2</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Back up checked…</source>
        <translation>Fazer backup dos marcados…</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n readers reported</source>
        <translation>
            <numerusform>%1 de %n dispositivo enviou leituras</numerusform>
            <numerusform>%1 de %n dispositivos enviaram leituras</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The table holds %1 rows, its most: %n reports from further senders counted, not listed.</source>
        <translation>
            <numerusform>A tabela comporta no máximo %1 linhas: %n leitura de outros remetentes contada, não listada.</numerusform>
            <numerusform>A tabela comporta no máximo %1 linhas: %n leituras de outros remetentes contadas, não listadas.</numerusform>
        </translation>
    </message>
    <message>
        <source>Backup files that exist already in %1: %2 of %3.</source>
        <translation>Arquivos de backup que já existem em %1: %2 de %3.</translation>
    </message>
    <message numerus="yes">
        <source>%n readers would change; fields to send in all: %1. Confirm to send.</source>
        <translation>
            <numerusform>%n dispositivo mudaria; campos a enviar ao todo: %1. Confirme para enviar.</numerusform>
            <numerusform>%n dispositivos mudariam; campos a enviar ao todo: %1. Confirme para enviar.</numerusform>
        </translation>
    </message>
    <message>
        <source>on</source>
        <translation>ligado</translation>
    </message>
    <message>
        <source>off</source>
        <translation>desligado</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>desconhecido</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>a value and its name</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1: wrote %2, reads %3</source>
        <translation>%1: gravado %2, lido %3</translation>
    </message>
    <message>
        <source>%1: wrote %2, reads %3 (sent unchanged in the same command)</source>
        <translation>%1: gravado %2, lido %3 (enviado sem alteração no mesmo comando)</translation>
    </message>
    <message>
        <source>%1: its bytes read back other than sent</source>
        <translation>%1: os bytes lidos diferem dos enviados</translation>
    </message>
    <message>
        <source>%1: its bytes read back other than sent (sent unchanged in the same command)</source>
        <translation>%1: os bytes lidos diferem dos enviados (enviado sem alteração no mesmo comando)</translation>
    </message>
    <message>
        <source>%1 changed although not written: %2 → %3</source>
        <translation>%1 mudou sem ter sido gravado: %2 → %3</translation>
    </message>
    <message>
        <source>bytes %1 to %2 read back other than sent</source>
        <translation>os bytes %1 a %2 lidos diferem dos enviados</translation>
    </message>
    <message>
        <source>bytes %1 to %2 changed although not written</source>
        <translation>os bytes %1 a %2 mudaram sem terem sido gravados</translation>
    </message>
    <message>
        <source>; </source>
        <translation>; </translation>
    </message>
    <message>
        <source>%1 exists already. Replace it?</source>
        <translation>%1 já existe. Substituir?</translation>
    </message>
    <message>
        <source>By</source>
        <translation>Por</translation>
    </message>
    <message>
        <source>Changed behind the tools</source>
        <translation>Alterados fora das ferramentas</translation>
    </message>
    <message>
        <source>Changed since %1 (%2, %3@%4):</source>
        <translation>Alterado desde %1 (%2, %3@%4):</translation>
    </message>
    <message>
        <source>Check for changes</source>
        <translation>Procurar alterações</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Falharam</translation>
    </message>
    <message>
        <source>Fields</source>
        <translation>Campos</translation>
    </message>
    <message>
        <source>Firmware versions</source>
        <translation>Versões de firmware</translation>
    </message>
    <message>
        <source>First report</source>
        <translation>Primeira leitura</translation>
    </message>
    <message>
        <source>Generated %1 from the journal %2</source>
        <translation>Gerado em %1 a partir do diário %2</translation>
    </message>
    <message>
        <source>Export report…</source>
        <translation>Exportar documento…</translation>
    </message>
    <message>
        <source>History of %1</source>
        <translation>Histórico de %1</translation>
    </message>
    <message>
        <source>History…</source>
        <translation>Histórico…</translation>
    </message>
    <message>
        <source>Journal of the period</source>
        <translation>Diário do período</translation>
    </message>
    <message>
        <source>Last verified write</source>
        <translation>Última gravação verificada</translation>
    </message>
    <message>
        <source>Name the file .html or .pdf.</source>
        <translation>Dê ao arquivo o nome .html ou .pdf.</translation>
    </message>
    <message>
        <source>Networks</source>
        <translation>Redes</translation>
    </message>
    <message>
        <source>No acceptance reports in this period.</source>
        <translation>Nenhuma leitura de aceitação neste período.</translation>
    </message>
    <message>
        <source>Nothing recorded in this period.</source>
        <translation>Nada registrado neste período.</translation>
    </message>
    <message>
        <source>Nothing was sent: the site journal cannot be written.</source>
        <translation>Nada foi enviado: o diário do local não pode ser gravado.</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Saída</translation>
    </message>
    <message>
        <source>PDF document (*.pdf)</source>
        <translation>Documento PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Period: from %1</source>
        <translation>Período: desde %1</translation>
    </message>
    <message>
        <source>Period: the whole journal</source>
        <translation>Período: o diário inteiro</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>Gráficos</translation>
    </message>
    <message>
        <source>Reader</source>
        <translation>Nome do dispositivo</translation>
    </message>
    <message>
        <source>Readers</source>
        <translation>Total de dispositivos</translation>
    </message>
    <message>
        <source>Readers per firmware version</source>
        <translation>Total de dispositivos por versão de firmware</translation>
    </message>
    <message>
        <source>Readers per network</source>
        <translation>Total de dispositivos por rede</translation>
    </message>
    <message>
        <source>Reads the checked readers and marks those changed since the site journal&apos;s last record of them</source>
        <translation>Lê os dispositivos marcados e marca os alterados desde o último registro deles no diário do local</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Substituir</translation>
    </message>
    <message>
        <source>Reports over time during acceptance</source>
        <translation>Leituras ao longo da aceitação</translation>
    </message>
    <message>
        <source>Save the handover document</source>
        <translation>Salvar o documento de entrega</translation>
    </message>
    <message>
        <source>Save without recording</source>
        <translation>Salvar sem registrar</translation>
    </message>
    <message>
        <source>Select the reader whose history to show.</source>
        <translation>Escolha o dispositivo cujo histórico mostrar.</translation>
    </message>
    <message>
        <source>Site handover</source>
        <translation>Entrega do local</translation>
    </message>
    <message>
        <source>Site journal</source>
        <translation>Diário do local</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Resumo</translation>
    </message>
    <message>
        <source>The site journal cannot be read: %1</source>
        <translation>O diário do local não pode ser lido: %1</translation>
    </message>
    <message>
        <source>The site journal cannot be written: %1. Save the backups without recording them?</source>
        <translation>O diário do local não pode ser gravado: %1. Salvar os backups sem registrá-los?</translation>
    </message>
    <message>
        <source>The site journal cannot be written: %1. Write without recording it?</source>
        <translation>O diário do local não pode ser gravado: %1. Gravar sem registrar?</translation>
    </message>
    <message>
        <source>The site journal holds nothing about this reader yet.</source>
        <translation>O diário do local ainda não tem nada sobre este dispositivo.</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Hora</translation>
    </message>
    <message>
        <source>Time (UTC)</source>
        <translation>Hora (UTC)</translation>
    </message>
    <message>
        <source>Verified</source>
        <translation>Verificados</translation>
    </message>
    <message>
        <source>Web page (*.html)</source>
        <translation>Página web (*.html)</translation>
    </message>
    <message>
        <source>What</source>
        <translation>O quê</translation>
    </message>
    <message>
        <source>What the site journal holds about the highlighted reader</source>
        <translation>O que o diário do local tem sobre o dispositivo destacado</translation>
    </message>
    <message>
        <source>Write without recording</source>
        <translation>Gravar sem registrar</translation>
    </message>
    <message>
        <source>changed: %1</source>
        <translation>alterado: %1</translation>
    </message>
    <message>
        <source>en</source>
        <translation>pt-BR</translation>
    </message>
    <message>
        <source>first record</source>
        <translation>primeiro registro</translation>
    </message>
    <message>
        <source>read (%1)</source>
        <translation>leitura (%1)</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>sem alteração</translation>
    </message>
    <message>
        <source>write (%1)</source>
        <translation>gravação (%1)</translation>
    </message>
    <message numerus="yes">
        <source>%n entries in the site journal, newest first.</source>
        <translation>
            <numerusform>%n registro no diário do local, o mais recente primeiro.</numerusform>
            <numerusform>%n registros no diário do local, os mais recentes primeiro.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n readers read: %1 changed since the journal&apos;s last record, %2 failed.</source>
        <translation>
            <numerusform>%n dispositivo lido: %1 alterados desde o último registro do diário, %2 falharam.</numerusform>
            <numerusform>%n dispositivos lidos: %1 alterados desde o último registro do diário, %2 falharam.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Reading %n readers…</source>
        <translation>
            <numerusform>Lendo %n dispositivo…</numerusform>
            <numerusform>Lendo %n dispositivos…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The handover document of %n readers is saved in %1.</source>
        <translation>
            <numerusform>O documento de entrega de %n dispositivo foi salvo em %1.</numerusform>
            <numerusform>O documento de entrega de %n dispositivos foi salvo em %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>apply</source>
        <translation>aplicação</translation>
    </message>
    <message>
        <source>backup</source>
        <translation>backup</translation>
    </message>
    <message>
        <source>changed</source>
        <translation>alterado</translation>
    </message>
    <message>
        <source>check for changes</source>
        <translation>procura de alterações</translation>
    </message>
    <message>
        <source>pending</source>
        <translation>pendente</translation>
    </message>
    <message>
        <source>restore</source>
        <translation>restauração</translation>
    </message>
    <message>
        <source>set</source>
        <translation>envio</translation>
    </message>
    <message>
        <source>written</source>
        <translation>gravado</translation>
    </message>
</context>
<context>
    <name>Widget</name>
    <message>
        <source>Orvanta Tavrin</source>
        <translation>Orvanta Tavrin - Configuração de dispositivos</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Língua</translation>
    </message>
    <message>
        <source>V1.0</source>
        <translation>V1.0</translation>
    </message>
    <message>
        <source>support: support@orvanta.example</source>
        <translation>Suporte: support@orvanta.example</translation>
    </message>
    <message>
        <source>Test device</source>
        <translation>Dispositivo de teste</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Configuração</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Limpar</translation>
    </message>
    <message>
        <source>type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>port</source>
        <translation>Porta</translation>
    </message>
    <message>
        <source>80</source>
        <translation>80</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>Identificação</translation>
    </message>
    <message>
        <source>Machine</source>
        <translation>Máquina</translation>
    </message>
    <message>
        <source>SN</source>
        <translation>Nº de série</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Situação</translation>
    </message>
    <message>
        <source>InOut</source>
        <translation>Entrada/Saída</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Data/hora</translation>
    </message>
    <message>
        <source>Search device</source>
        <translation>Procurar dispositivo</translation>
    </message>
    <message>
        <source>Get parameter</source>
        <translation>Ler parâmetros</translation>
    </message>
    <message>
        <source>Network parameter</source>
        <translation>Parâmetros de rede</translation>
    </message>
    <message>
        <source>Format parameter</source>
        <translation>Parâmetros de formato</translation>
    </message>
    <message>
        <source>External parameter</source>
        <translation>Parâmetros adicionais</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>IP address</source>
        <translation>Endereço IP</translation>
    </message>
    <message>
        <source>192.168.1.99</source>
        <translation>192.168.1.99</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>IP automático</translation>
    </message>
    <message>
        <source>Netmask</source>
        <translation>Máscara de rede</translation>
    </message>
    <message>
        <source>255.255.255.0</source>
        <translation>255.255.255.0</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>Endereço do servidor</translation>
    </message>
    <message>
        <source>192.168.1.10</source>
        <translation>192.168.1.10</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>Gateway</translation>
    </message>
    <message>
        <source>192.168.1.1</source>
        <translation>192.168.1.1</translation>
    </message>
    <message>
        <source>Server Port</source>
        <translation>Porta do servidor</translation>
    </message>
    <message>
        <source>DNS1</source>
        <translation>DNS1</translation>
    </message>
    <message>
        <source>8.8.8.8</source>
        <translation>8.8.8.8</translation>
    </message>
    <message>
        <source>HTTP Server Language</source>
        <translation>Linguagem do servidor HTTP</translation>
    </message>
    <message>
        <source>DNS2</source>
        <translation>DNS2</translation>
    </message>
    <message>
        <source>8.8.4.4</source>
        <translation>8.8.4.4</translation>
    </message>
    <message>
        <source>Output type</source>
        <translation>Tipo de saída</translation>
    </message>
    <message>
        <source>Card Input format</source>
        <translation>Formato de entrada do cartão</translation>
    </message>
    <message>
        <source>last add Enter</source>
        <translation>Enter no final</translation>
    </message>
    <message>
        <source>last add new line</source>
        <translation>Nova linha no final</translation>
    </message>
    <message>
        <source>Baudrate</source>
        <translation>Taxa de transmissão</translation>
    </message>
    <message>
        <source>Data bits</source>
        <translation>Bits de dados</translation>
    </message>
    <message>
        <source>Stop bits</source>
        <translation>Bits de parada</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>Paridade</translation>
    </message>
    <message>
        <source>Tavrin Output format</source>
        <translation>Formato de saída Tavrin</translation>
    </message>
    <message>
        <source>Tavrin Prefix/Suffix Type</source>
        <translation>Tipo de prefixo/sufixo Tavrin</translation>
    </message>
    <message>
        <source>Tavrin Output Prefix</source>
        <translation>Prefixo de saída Tavrin</translation>
    </message>
    <message>
        <source>Tavrin Output Suffix</source>
        <translation>Sufixo de saída Tavrin</translation>
    </message>
    <message>
        <source>Card Output format</source>
        <translation>Formato de saída do cartão</translation>
    </message>
    <message>
        <source>Card Prefix/Suffix Type</source>
        <translation>Tipo de prefixo/sufixo do cartão</translation>
    </message>
    <message>
        <source>Card Output Prefix</source>
        <translation>Prefixo de saída do cartão</translation>
    </message>
    <message>
        <source>Card Output Suffix</source>
        <translation>Sufixo de saída do cartão</translation>
    </message>
    <message>
        <source>Low Pulse</source>
        <translation>Pulso baixo</translation>
    </message>
    <message>
        <source>400</source>
        <translation>400</translation>
    </message>
    <message>
        <source>High Pulse</source>
        <translation>Pulso alto</translation>
    </message>
    <message>
        <source>2000</source>
        <translation>2000</translation>
    </message>
    <message>
        <source>Restart interval</source>
        <translation>Intervalo de reinício</translation>
    </message>
    <message>
        <source>Work mode</source>
        <translation>Modo de operação</translation>
    </message>
    <message>
        <source>Buzzer</source>
        <translation>Sinal sonoro</translation>
    </message>
    <message>
        <source>Scan code fill light</source>
        <translation>Luz auxiliar de leitura</translation>
    </message>
    <message>
        <source>TCP HTTP</source>
        <translation>TCP HTTP</translation>
    </message>
    <message>
        <source>TCP</source>
        <translation>TCP</translation>
    </message>
    <message>
        <source>UDP</source>
        <translation>UDP</translation>
    </message>
    <message>
        <source>Static IP</source>
        <translation>I.P. estático</translation>
    </message>
    <message>
        <source>PHP</source>
        <translation>PHP</translation>
    </message>
    <message>
        <source>JSP</source>
        <translation>JSP</translation>
    </message>
    <message>
        <source>C#</source>
        <translation>C#</translation>
    </message>
    <message>
        <source>ASP</source>
        <translation>ASP</translation>
    </message>
    <message>
        <source>CGI</source>
        <translation>CGI</translation>
    </message>
    <message>
        <source>USB virtual keyboard</source>
        <translation>Teclado virtual USB</translation>
    </message>
    <message>
        <source>USB virtual serial port</source>
        <translation>Porta serial virtual USB</translation>
    </message>
    <message>
        <source>HTTP</source>
        <translation>HTTP</translation>
    </message>
    <message>
        <source>MQTT</source>
        <translation>MQTT</translation>
    </message>
    <message>
        <source>RS232</source>
        <translation>RS232</translation>
    </message>
    <message>
        <source>WG26</source>
        <translation>WG26</translation>
    </message>
    <message>
        <source>WG34</source>
        <translation>WG34</translation>
    </message>
    <message>
        <source>RS485</source>
        <translation>RS485</translation>
    </message>
    <message>
        <source>AC Output</source>
        <translation>Saída de controle de acesso</translation>
    </message>
    <message>
        <source>6H</source>
        <translation>6H</translation>
    </message>
    <message>
        <source>8H</source>
        <translation>8H</translation>
    </message>
    <message>
        <source>8H10D</source>
        <translation>8H10D</translation>
    </message>
    <message>
        <source>6H10D</source>
        <translation>6H10D</translation>
    </message>
    <message>
        <source>2H3D+4H5D</source>
        <translation>2H3D+4H5D</translation>
    </message>
    <message>
        <source>110</source>
        <translation>110</translation>
    </message>
    <message>
        <source>134</source>
        <translation>134</translation>
    </message>
    <message>
        <source>150</source>
        <translation>150</translation>
    </message>
    <message>
        <source>300</source>
        <translation>300</translation>
    </message>
    <message>
        <source>600</source>
        <translation>600</translation>
    </message>
    <message>
        <source>1200</source>
        <translation>1200</translation>
    </message>
    <message>
        <source>1800</source>
        <translation>1800</translation>
    </message>
    <message>
        <source>2400</source>
        <translation>2400</translation>
    </message>
    <message>
        <source>4800</source>
        <translation>4800</translation>
    </message>
    <message>
        <source>7200</source>
        <translation>7200</translation>
    </message>
    <message>
        <source>9600</source>
        <translation>9600</translation>
    </message>
    <message>
        <source>14400</source>
        <translation>14400</translation>
    </message>
    <message>
        <source>19200</source>
        <translation>19200</translation>
    </message>
    <message>
        <source>38400</source>
        <translation>38400</translation>
    </message>
    <message>
        <source>57600</source>
        <translation>57600</translation>
    </message>
    <message>
        <source>115200</source>
        <translation>115200</translation>
    </message>
    <message>
        <source>128000</source>
        <translation>128000</translation>
    </message>
    <message>
        <source>256000</source>
        <translation>256000</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>Par</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>Ímpar</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Nenhuma</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Espaço</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>Marca</translation>
    </message>
    <message>
        <source>Decimal</source>
        <translation>Decimal</translation>
    </message>
    <message>
        <source>HEX</source>
        <translation>HEX</translation>
    </message>
    <message>
        <source>Decimal Reverse</source>
        <translation>Decimal invertido</translation>
    </message>
    <message>
        <source>HEX Reverse</source>
        <translation>HEX invertido</translation>
    </message>
    <message>
        <source>ASCII</source>
        <translation>ASCII</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nunca</translation>
    </message>
    <message>
        <source>12Hours</source>
        <translation>12 horas</translation>
    </message>
    <message>
        <source>24Hours</source>
        <translation>24 horas</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>Única</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>Intervalo</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desligado</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ligado</translation>
    </message>
    <message>
        <source>%1 Please select device!</source>
        <translation>%1 Selecione um dispositivo!</translation>
    </message>
    <message>
        <source>%1 Two readers hold one address: %2. Nothing was sent; unplug one, give the other a new address, then plug the first back in.</source>
        <translation>%1 Dois dispositivos têm o mesmo endereço: %2. Nada foi enviado; desconecte um, dê ao outro um novo endereço e reconecte o primeiro.</translation>
    </message>
    <message>
        <source>%1 get parameter</source>
        <translation>%1 lendo parâmetros</translation>
    </message>
    <message>
        <source>%1 get parameter success!</source>
        <translation>%1 parâmetros lidos com sucesso!</translation>
    </message>
    <message>
        <source>%1 set network</source>
        <translation>%1 gravando parâmetros de rede</translation>
    </message>
    <message>
        <source>%1 set network parameter success!</source>
        <translation>%1 parâmetros de rede gravados com sucesso!</translation>
    </message>
    <message>
        <source>%1 set format</source>
        <translation>%1 gravando parâmetros de formato</translation>
    </message>
    <message>
        <source>%1 set format parameter success!</source>
        <translation>%1 parâmetros de formato gravados com sucesso!</translation>
    </message>
    <message>
        <source>%1 set exteral parameter</source>
        <translation>%1 gravando parâmetros adicionais</translation>
    </message>
    <message>
        <source>%1 set exteral parameter success!</source>
        <translation>%1 parâmetros adicionais gravados com sucesso!</translation>
    </message>
    <message>
        <source>%1 new device %2</source>
        <translation>%1 novo dispositivo %2</translation>
    </message>
    <message>
        <source>%1 device %2</source>
        <translation>%1 dispositivo %2</translation>
    </message>
    <message>
        <source>port must less then %1</source>
        <translation>a porta não pode ser maior que %1</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Sucesso</translation>
    </message>
    <message>
        <source>Fail</source>
        <translation>Falha</translation>
    </message>
    <message>
        <source>In</source>
        <translation>Entrada</translation>
    </message>
    <message>
        <source>Out</source>
        <translation>Saída</translation>
    </message>
    <message>
        <source>%1 %2 is not valid, nothing of this group was sent!</source>
        <translation>%1 valor inválido em %2, nada deste grupo foi enviado!</translation>
    </message>
    <message>
        <source>%1 port %2 could not be opened: %3</source>
        <translation>%1 não foi possível abrir a porta %2: %3</translation>
    </message>
    <message>
        <source>%1 UDP port 24582 could not be bound: %2. Close the other copy of this program or the program that holds the port, then press Search device again.</source>
        <translation>%1 não foi possível associar a porta UDP 24582: %2. Feche a outra instância deste programa ou o programa que ocupa a porta e pressione Procurar dispositivo de novo.</translation>
    </message>
    <message>
        <source>%1 No reader answered the search within 2 s.</source>
        <translation>%1 Nenhum dispositivo respondeu à procura em 2 s.</translation>
    </message>
    <message>
        <source>%1 %2 did not answer within 2 s.</source>
        <translation>%1 %2 não respondeu em 2 s.</translation>
    </message>
    <message>
        <source>Check the cable, that this computer and the readers are on the same network, that the firewall lets UDP ports 24582 and 24680 through, and that no other program uses UDP port 24582.</source>
        <translation>Verifique o cabo, se este computador e os dispositivos estão na mesma rede, se o firewall deixa passar as portas UDP 24582 e 24680 e se nenhum outro programa usa a porta UDP 24582.</translation>
    </message>
    <message>
        <source>%1 The reader now has the address %2; later requests go there.</source>
        <translation>%1 O dispositivo agora tem o endereço %2; os próximos pedidos vão para ele.</translation>
    </message>
    <message>
        <source>port must be a whole number from 1 to %1</source>
        <translation>a porta deve ser um número inteiro de 1 a %1</translation>
    </message>
    <message>
        <source>Save log…</source>
        <translation>Salvar log…</translation>
    </message>
    <message>
        <source>%1 the log could not be saved: %2</source>
        <translation>%1 não foi possível salvar o log: %2</translation>
    </message>
    <message>
        <source>Open</source>
        <comment>test server</comment>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Close</source>
        <comment>test server</comment>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Close</source>
        <comment>fill light</comment>
        <translation>Desligada</translation>
    </message>
    <message>
        <source>Open</source>
        <comment>fill light</comment>
        <translation>Ligada</translation>
    </message>
    <message numerus="yes">
        <source>%1 %n search replies were ignored: no search of this window asked for them</source>
        <translation>
            <numerusform>%1 %n resposta de procura foi ignorada: nenhuma procura desta janela a pediu</numerusform>
            <numerusform>%1 %n respostas de procura foram ignoradas: nenhuma procura desta janela as pediu</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 the list holds %n readers; further readers are not listed</source>
        <translation>
            <numerusform>%1 a lista contém %n dispositivo; outros dispositivos não serão listados</numerusform>
            <numerusform>%1 a lista contém %n dispositivos; outros dispositivos não serão listados</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 Warning: the values of %2 were read more than a minute ago; another tool may have changed them since. Get parameter reads them again.</source>
        <translation>%1 Aviso: os valores de %2 foram lidos há mais de um minuto; outra ferramenta pode tê-los alterado desde então. «Ler parâmetros» os lê novamente.</translation>
    </message>
    <message>
        <source>%1 Warning: %2 had changed since it was read, and the Set wrote the form&apos;s values over it</source>
        <translation>%1 Aviso: %2 havia mudado desde a leitura, e o envio gravou os valores do formulário por cima</translation>
    </message>
    <message>
        <source>%1 connection from %2 closed by a newer one, a report may have been lost</source>
        <translation>%1 conexão de %2 fechada por uma mais nova, uma leitura pode ter sido perdida</translation>
    </message>
    <message>
        <source>%1 Nothing was sent: the site journal cannot be written.</source>
        <translation>%1 Nada foi enviado: o diário do local não pode ser gravado.</translation>
    </message>
    <message>
        <source>%1 The outcome of the Set was not recorded in the site journal: %2</source>
        <translation>%1 O resultado do envio não foi registrado no diário do local: %2</translation>
    </message>
</context>
</TS>
