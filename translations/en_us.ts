<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>SiteAssignDialog</name>
    <message>
        <source>Assign addresses</source>
        <translation></translation>
    </message>
    <message>
        <source>Start address:</source>
        <translation></translation>
    </message>
    <message>
        <source>Netmask:</source>
        <translation></translation>
    </message>
    <message>
        <source>Gateway:</source>
        <translation></translation>
    </message>
    <message>
        <source>Plan</source>
        <translation></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>SiteAssignPlanDialog</name>
    <message>
        <source>Addresses to assign</source>
        <translation></translation>
    </message>
    <message>
        <source>Name</source>
        <translation></translation>
    </message>
    <message>
        <source>Address</source>
        <translation></translation>
    </message>
    <message>
        <source>New address</source>
        <translation></translation>
    </message>
    <message>
        <source>Send</source>
        <translation></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>SiteListenDialog</name>
    <message>
        <source>Listen for reports</source>
        <translation></translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation></translation>
    </message>
    <message>
        <source>Port:</source>
        <translation></translation>
    </message>
    <message>
        <source>Point the readers&apos; server address at this computer and this port; each report is answered as the test tab does.</source>
        <translation></translation>
    </message>
    <message>
        <source>Listen</source>
        <translation></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>SitePreviewDialog</name>
    <message>
        <source>Changes to send</source>
        <translation></translation>
    </message>
    <message>
        <source>Every field of the chosen groups that differs on a reader:</source>
        <translation></translation>
    </message>
    <message>
        <source>The fields edited since the form was last filled, where they differ on a reader:</source>
        <translation></translation>
    </message>
    <message>
        <source>Warning: the setting form was never filled from a reader or a file. Its values are the start-up ones and what was typed since.</source>
        <translation></translation>
    </message>
    <message>
        <source>Send</source>
        <translation></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>SiteRangesDialog</name>
    <message>
        <source>Search ranges</source>
        <translation></translation>
    </message>
    <message>
        <source>Address ranges searched one by one besides the local networks
(for example 192.0.2.0/24, 198.51.100.7), separated by commas:</source>
        <translation></translation>
    </message>
    <message>
        <source>Save</source>
        <translation></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>SiteRestoreDialog</name>
    <message>
        <source>Restore a backup</source>
        <translation></translation>
    </message>
    <message>
        <source>Restore</source>
        <translation></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>SiteTab</name>
    <message>
        <source>Name</source>
        <translation></translation>
    </message>
    <message>
        <source>Address</source>
        <translation></translation>
    </message>
    <message>
        <source>Mode</source>
        <translation></translation>
    </message>
    <message>
        <source>Netmask</source>
        <translation></translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation></translation>
    </message>
    <message>
        <source>Server</source>
        <translation></translation>
    </message>
    <message>
        <source>Port</source>
        <translation></translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation></translation>
    </message>
    <message>
        <source>Seen</source>
        <translation></translation>
    </message>
    <message>
        <source>Result</source>
        <translation></translation>
    </message>
    <message>
        <source>verified</source>
        <translation></translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation></translation>
    </message>
    <message>
        <source>Static</source>
        <translation></translation>
    </message>
    <message>
        <source>Address %1 is also held by %2</source>
        <translation></translation>
    </message>
    <message>
        <source>Name %1 is also used by the reader at %2</source>
        <translation></translation>
    </message>
    <message>
        <source>Site</source>
        <translation></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation></translation>
    </message>
    <message>
        <source>Also search range…</source>
        <translation></translation>
    </message>
    <message>
        <source>Check all</source>
        <translation></translation>
    </message>
    <message>
        <source>Check none</source>
        <translation></translation>
    </message>
    <message>
        <source>Filter:</source>
        <translation></translation>
    </message>
    <message>
        <source>Export CSV…</source>
        <translation></translation>
    </message>
    <message>
        <source>Groups to apply:</source>
        <translation></translation>
    </message>
    <message>
        <source>Network (without address)</source>
        <translation></translation>
    </message>
    <message>
        <source>Format</source>
        <translation></translation>
    </message>
    <message>
        <source>External</source>
        <translation></translation>
    </message>
    <message>
        <source>Apply to checked</source>
        <translation></translation>
    </message>
    <message>
        <source>Assign addresses…</source>
        <translation></translation>
    </message>
    <message>
        <source>Restore…</source>
        <translation></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation></translation>
    </message>
    <message>
        <source>any column</source>
        <translation></translation>
    </message>
    <message>
        <source>Search ranges: %1</source>
        <translation></translation>
    </message>
    <message>
        <source>Netmask %1, gateway %2. Each reader is verified at its new address.</source>
        <translation></translation>
    </message>
    <message>
        <source>Choose a folder for the backups</source>
        <translation></translation>
    </message>
    <message>
        <source>Select the reader to restore onto.</source>
        <translation></translation>
    </message>
    <message>
        <source>Choose a backup file</source>
        <translation></translation>
    </message>
    <message>
        <source>Block files (*.block);;All files (*)</source>
        <translation></translation>
    </message>
    <message>
        <source>Restore %1 onto %2 (%3)?</source>
        <translation></translation>
    </message>
    <message>
        <source>Save the table</source>
        <translation></translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation></translation>
    </message>
    <message>
        <source>The table is saved in %1.</source>
        <translation></translation>
    </message>
    <message>
        <source>The search range %1 is not valid: %2</source>
        <translation></translation>
    </message>
    <message>
        <source>The socket for the readers could not be opened: %1</source>
        <translation></translation>
    </message>
    <message>
        <source>Another run is going on; wait for it or press Stop.</source>
        <translation></translation>
    </message>
    <message>
        <source>The search could not start: %1</source>
        <translation></translation>
    </message>
    <message>
        <source>Searching for readers…</source>
        <translation></translation>
    </message>
    <message>
        <source>Check at least one reader.</source>
        <translation></translation>
    </message>
    <message>
        <source>Choose at least one group to apply.</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 is not valid in the setting form; nothing was sent.</source>
        <translation></translation>
    </message>
    <message>
        <source>The setting form holds a value no reader takes: %1</source>
        <translation></translation>
    </message>
    <message>
        <source>waiting</source>
        <translation></translation>
    </message>
    <message>
        <source>writing</source>
        <translation></translation>
    </message>
    <message>
        <source>stopped</source>
        <translation></translation>
    </message>
    <message>
        <source>not verified</source>
        <translation></translation>
    </message>
    <message>
        <source>no reply</source>
        <translation></translation>
    </message>
    <message>
        <source>bad value</source>
        <translation></translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation></translation>
    </message>
    <message>
        <source>reading</source>
        <translation></translation>
    </message>
    <message>
        <source>not saved</source>
        <translation></translation>
    </message>
    <message>
        <source>saved</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 is in the setting form.</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 is not an address.</source>
        <translation></translation>
    </message>
    <message>
        <source>Load into form…</source>
        <translation></translation>
    </message>
    <message>
        <source>Backups exist already</source>
        <translation></translation>
    </message>
    <message>
        <source>Replace all</source>
        <translation></translation>
    </message>
    <message>
        <source>Keep both</source>
        <translation></translation>
    </message>
    <message>
        <source>Keep both names the new backups with the time of this run.</source>
        <translation></translation>
    </message>
    <message>
        <source>The table holds %1 readers, its most; further readers are counted, not listed.</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 readers listed, the table&apos;s most; %2 further readers answered and are not listed.</source>
        <translation></translation>
    </message>
    <message>
        <source>exists</source>
        <translation></translation>
    </message>
    <message numerus="yes">
        <source>Searching for readers… %n answered</source>
        <translation>
            <numerusform>Searching for readers… %n answered</numerusform>
            <numerusform>Searching for readers… %n answered</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n readers listed, %1 answered this refresh.</source>
        <translation>
            <numerusform>%n reader listed, %1 answered this refresh.</numerusform>
            <numerusform>%n readers listed, %1 answered this refresh.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Writing to %n readers…</source>
        <translation>
            <numerusform>Writing to %n reader…</numerusform>
            <numerusform>Writing to %n readers…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n readers verified, %2 failed.</source>
        <translation>
            <numerusform>%1 of %n reader verified, %2 failed.</numerusform>
            <numerusform>%1 of %n readers verified, %2 failed.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Saving %n backups…</source>
        <translation>
            <numerusform>Saving %n backup…</numerusform>
            <numerusform>Saving %n backups…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n backups saved in %1, %2 failed.</source>
        <translation>
            <numerusform>%n backup saved in %1, %2 failed.</numerusform>
            <numerusform>%n backups saved in %1, %2 failed.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Not enough free addresses from %1 in its network: %n readers, %2 addresses.</source>
        <translation>
            <numerusform>Not enough free addresses from %1 in its network: %n reader, %2 addresses.</numerusform>
            <numerusform>Not enough free addresses from %1 in its network: %n readers, %2 addresses.</numerusform>
        </translation>
    </message>
    <message>
        <source>Also restore the network group: the reader moves to %1 (and takes the file&apos;s netmask, gateway, DNS, server)</source>
        <translation></translation>
    </message>
    <message>
        <source>Move it</source>
        <translation></translation>
    </message>
    <message>
        <source>This reader did not answer the last refresh; another reader may hold its address now. Refresh, and write or back it up once it answers again.</source>
        <translation></translation>
    </message>
    <message>
        <source>Another row holds this name or this address too, so which reader answers is chance. Give each reader a name and an address of its own, then refresh.</source>
        <translation></translation>
    </message>
    <message>
        <source>refused</source>
        <translation></translation>
    </message>
    <message>
        <source>partial</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 would move to %2, on a network this computer has no address on: it could not reach the reader there or verify it. Move it all the same?</source>
        <translation></translation>
    </message>
    <message>
        <source>The addresses are on no network of this computer; nothing was sent.</source>
        <translation></translation>
    </message>
    <message>
        <source>verified, with warnings</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 is on no network of this computer; nothing was sent.</source>
        <translation></translation>
    </message>
    <message>
        <source>The plan cannot work: %1</source>
        <translation></translation>
    </message>
    <message numerus="yes">
        <source>%n checked</source>
        <translation>
            <numerusform>%n checked</numerusform>
            <numerusform>%n checked</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n checked, %1 of them hidden by the filter and left out</source>
        <translation>
            <numerusform>%n checked, %1 of them hidden by the filter and left out</numerusform>
            <numerusform>%n checked, %1 of them hidden by the filter and left out</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 (%2): %3</source>
        <translation></translation>
    </message>
    <message>
        <source>Whole groups</source>
        <translation></translation>
    </message>
    <message>
        <source>Send every field of the chosen groups, not only those edited since the form was last filled</source>
        <translation></translation>
    </message>
    <message numerus="yes">
        <source>Reading %n readers to show what would change…</source>
        <translation>
            <numerusform>Reading %n reader to show what would change…</numerusform>
            <numerusform>Reading %n readers to show what would change…</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation></translation>
    </message>
    <message>
        <source>%1: ✗ %2, nothing is sent</source>
        <translation></translation>
    </message>
    <message>
        <source>%1: no change</source>
        <translation></translation>
    </message>
    <message>
        <source>%1: changes: %2</source>
        <translation></translation>
    </message>
    <message>
        <source>Stopped; nothing was sent.</source>
        <translation></translation>
    </message>
    <message>
        <source>Nothing was sent.</source>
        <translation></translation>
    </message>
    <message>
        <source>No checked reader needs a change; nothing was sent.</source>
        <translation></translation>
    </message>
    <message>
        <source>no change needed</source>
        <translation></translation>
    </message>
    <message>
        <source>No field of the chosen groups was edited since the form was filled; nothing to send. Tick &quot;Whole groups&quot; to send them all.</source>
        <translation></translation>
    </message>
    <message>
        <source>Reports</source>
        <translation></translation>
    </message>
    <message>
        <source>Last report</source>
        <translation></translation>
    </message>
    <message>
        <source>unknown sender</source>
        <translation></translation>
    </message>
    <message>
        <source>unknown sender, SN %1</source>
        <translation></translation>
    </message>
    <message>
        <source>Listen for reports…</source>
        <translation></translation>
    </message>
    <message>
        <source>Stop listening</source>
        <translation></translation>
    </message>
    <message>
        <source>Not reported yet</source>
        <translation></translation>
    </message>
    <message>
        <source>Listening on %1 port %2</source>
        <translation></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation></translation>
    </message>
    <message>
        <source>Back up checked…</source>
        <translation></translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n readers reported</source>
        <translation>
            <numerusform>%1 of %n reader reported</numerusform>
            <numerusform>%1 of %n readers reported</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The table holds %1 rows, its most: %n reports from further senders counted, not listed.</source>
        <translation>
            <numerusform>The table holds %1 rows, its most: %n report from further senders counted, not listed.</numerusform>
            <numerusform>The table holds %1 rows, its most: %n reports from further senders counted, not listed.</numerusform>
        </translation>
    </message>
    <message>
        <source>Backup files that exist already in %1: %2 of %3.</source>
        <translation></translation>
    </message>
    <message numerus="yes">
        <source>%n readers would change; fields to send in all: %1. Confirm to send.</source>
        <translation>
            <numerusform>%n reader would change; fields to send in all: %1. Confirm to send.</numerusform>
            <numerusform>%n readers would change; fields to send in all: %1. Confirm to send.</numerusform>
        </translation>
    </message>
    <message>
        <source>on</source>
        <translation></translation>
    </message>
    <message>
        <source>off</source>
        <translation></translation>
    </message>
    <message>
        <source>unknown</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>a value and its name</comment>
        <translation></translation>
    </message>
    <message>
        <source>%1: wrote %2, reads %3</source>
        <translation></translation>
    </message>
    <message>
        <source>%1: wrote %2, reads %3 (sent unchanged in the same command)</source>
        <translation></translation>
    </message>
    <message>
        <source>%1: its bytes read back other than sent</source>
        <translation></translation>
    </message>
    <message>
        <source>%1: its bytes read back other than sent (sent unchanged in the same command)</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 changed although not written: %2 → %3</source>
        <translation></translation>
    </message>
    <message>
        <source>bytes %1 to %2 read back other than sent</source>
        <translation></translation>
    </message>
    <message>
        <source>bytes %1 to %2 changed although not written</source>
        <translation></translation>
    </message>
    <message>
        <source>; </source>
        <translation></translation>
    </message>
    <message>
        <source>%1 exists already. Replace it?</source>
        <translation></translation>
    </message>
    <message>
        <source>By</source>
        <translation></translation>
    </message>
    <message>
        <source>Changed behind the tools</source>
        <translation></translation>
    </message>
    <message>
        <source>Changed since %1 (%2, %3@%4):</source>
        <translation></translation>
    </message>
    <message>
        <source>Check for changes</source>
        <translation></translation>
    </message>
    <message>
        <source>Close</source>
        <translation></translation>
    </message>
    <message>
        <source>Failed</source>
        <translation></translation>
    </message>
    <message>
        <source>Fields</source>
        <translation></translation>
    </message>
    <message>
        <source>Firmware versions</source>
        <translation></translation>
    </message>
    <message>
        <source>First report</source>
        <translation></translation>
    </message>
    <message>
        <source>Generated %1 from the journal %2</source>
        <translation></translation>
    </message>
    <message>
        <source>Export report…</source>
        <translation></translation>
    </message>
    <message>
        <source>History of %1</source>
        <translation></translation>
    </message>
    <message>
        <source>History…</source>
        <translation></translation>
    </message>
    <message>
        <source>Journal of the period</source>
        <translation></translation>
    </message>
    <message>
        <source>Last verified write</source>
        <translation></translation>
    </message>
    <message>
        <source>Name the file .html or .pdf.</source>
        <translation></translation>
    </message>
    <message>
        <source>Networks</source>
        <translation></translation>
    </message>
    <message>
        <source>No acceptance reports in this period.</source>
        <translation></translation>
    </message>
    <message>
        <source>Nothing recorded in this period.</source>
        <translation></translation>
    </message>
    <message>
        <source>Nothing was sent: the site journal cannot be written.</source>
        <translation></translation>
    </message>
    <message>
        <source>Output</source>
        <translation></translation>
    </message>
    <message>
        <source>PDF document (*.pdf)</source>
        <translation></translation>
    </message>
    <message>
        <source>Period: from %1</source>
        <translation></translation>
    </message>
    <message>
        <source>Period: the whole journal</source>
        <translation></translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation></translation>
    </message>
    <message>
        <source>Reader</source>
        <translation></translation>
    </message>
    <message>
        <source>Readers</source>
        <translation></translation>
    </message>
    <message>
        <source>Readers per firmware version</source>
        <translation></translation>
    </message>
    <message>
        <source>Readers per network</source>
        <translation></translation>
    </message>
    <message>
        <source>Reads the checked readers and marks those changed since the site journal&apos;s last record of them</source>
        <translation></translation>
    </message>
    <message>
        <source>Replace</source>
        <translation></translation>
    </message>
    <message>
        <source>Reports over time during acceptance</source>
        <translation></translation>
    </message>
    <message>
        <source>Save the handover document</source>
        <translation></translation>
    </message>
    <message>
        <source>Save without recording</source>
        <translation></translation>
    </message>
    <message>
        <source>Select the reader whose history to show.</source>
        <translation></translation>
    </message>
    <message>
        <source>Site handover</source>
        <translation></translation>
    </message>
    <message>
        <source>Site journal</source>
        <translation></translation>
    </message>
    <message>
        <source>Summary</source>
        <translation></translation>
    </message>
    <message>
        <source>The site journal cannot be read: %1</source>
        <translation></translation>
    </message>
    <message>
        <source>The site journal cannot be written: %1. Save the backups without recording them?</source>
        <translation></translation>
    </message>
    <message>
        <source>The site journal cannot be written: %1. Write without recording it?</source>
        <translation></translation>
    </message>
    <message>
        <source>The site journal holds nothing about this reader yet.</source>
        <translation></translation>
    </message>
    <message>
        <source>Time</source>
        <translation></translation>
    </message>
    <message>
        <source>Time (UTC)</source>
        <translation></translation>
    </message>
    <message>
        <source>Verified</source>
        <translation></translation>
    </message>
    <message>
        <source>Web page (*.html)</source>
        <translation></translation>
    </message>
    <message>
        <source>What</source>
        <translation></translation>
    </message>
    <message>
        <source>What the site journal holds about the highlighted reader</source>
        <translation></translation>
    </message>
    <message>
        <source>Write without recording</source>
        <translation></translation>
    </message>
    <message>
        <source>changed: %1</source>
        <translation></translation>
    </message>
    <message>
        <source>en</source>
        <translation></translation>
    </message>
    <message>
        <source>first record</source>
        <translation></translation>
    </message>
    <message>
        <source>read (%1)</source>
        <translation></translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation></translation>
    </message>
    <message>
        <source>write (%1)</source>
        <translation></translation>
    </message>
    <message numerus="yes">
        <source>%n entries in the site journal, newest first.</source>
        <translation>
            <numerusform>%n entry in the site journal, newest first.</numerusform>
            <numerusform>%n entries in the site journal, newest first.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n readers read: %1 changed since the journal&apos;s last record, %2 failed.</source>
        <translation>
            <numerusform>%n reader read: %1 changed since the journal&apos;s last record, %2 failed.</numerusform>
            <numerusform>%n readers read: %1 changed since the journal&apos;s last record, %2 failed.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Reading %n readers…</source>
        <translation>
            <numerusform>Reading %n reader…</numerusform>
            <numerusform>Reading %n readers…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The handover document of %n readers is saved in %1.</source>
        <translation>
            <numerusform>The handover document of %n reader is saved in %1.</numerusform>
            <numerusform>The handover document of %n readers is saved in %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>apply</source>
        <translation></translation>
    </message>
    <message>
        <source>backup</source>
        <translation></translation>
    </message>
    <message>
        <source>changed</source>
        <translation></translation>
    </message>
    <message>
        <source>check for changes</source>
        <translation></translation>
    </message>
    <message>
        <source>pending</source>
        <translation></translation>
    </message>
    <message>
        <source>restore</source>
        <translation></translation>
    </message>
    <message>
        <source>set</source>
        <translation></translation>
    </message>
    <message>
        <source>written</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>Widget</name>
    <message>
        <source>Orvanta Tavrin</source>
        <translation></translation>
    </message>
    <message>
        <source>Language</source>
        <translation></translation>
    </message>
    <message>
        <source>V1.0</source>
        <translation></translation>
    </message>
    <message>
        <source>support: support@orvanta.example</source>
        <translation></translation>
    </message>
    <message>
        <source>Test device</source>
        <translation></translation>
    </message>
    <message>
        <source>Setting</source>
        <translation></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation></translation>
    </message>
    <message>
        <source>type</source>
        <translation></translation>
    </message>
    <message>
        <source>port</source>
        <translation></translation>
    </message>
    <message>
        <source>80</source>
        <translation></translation>
    </message>
    <message>
        <source>ID</source>
        <translation></translation>
    </message>
    <message>
        <source>Machine</source>
        <translation></translation>
    </message>
    <message>
        <source>SN</source>
        <translation></translation>
    </message>
    <message>
        <source>Status</source>
        <translation></translation>
    </message>
    <message>
        <source>InOut</source>
        <translation></translation>
    </message>
    <message>
        <source>Time</source>
        <translation></translation>
    </message>
    <message>
        <source>Search device</source>
        <translation></translation>
    </message>
    <message>
        <source>Get parameter</source>
        <translation></translation>
    </message>
    <message>
        <source>Network parameter</source>
        <translation></translation>
    </message>
    <message>
        <source>Format parameter</source>
        <translation></translation>
    </message>
    <message>
        <source>External parameter</source>
        <translation></translation>
    </message>
    <message>
        <source>Set</source>
        <translation></translation>
    </message>
    <message>
        <source>IP address</source>
        <translation></translation>
    </message>
    <message>
        <source>192.168.1.99</source>
        <translation></translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation></translation>
    </message>
    <message>
        <source>Netmask</source>
        <translation></translation>
    </message>
    <message>
        <source>255.255.255.0</source>
        <translation></translation>
    </message>
    <message>
        <source>Server address</source>
        <translation></translation>
    </message>
    <message>
        <source>192.168.1.10</source>
        <translation></translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation></translation>
    </message>
    <message>
        <source>192.168.1.1</source>
        <translation></translation>
    </message>
    <message>
        <source>Server Port</source>
        <translation></translation>
    </message>
    <message>
        <source>DNS1</source>
        <translation></translation>
    </message>
    <message>
        <source>8.8.8.8</source>
        <translation></translation>
    </message>
    <message>
        <source>HTTP Server Language</source>
        <translation></translation>
    </message>
    <message>
        <source>DNS2</source>
        <translation></translation>
    </message>
    <message>
        <source>8.8.4.4</source>
        <translation></translation>
    </message>
    <message>
        <source>Output type</source>
        <translation></translation>
    </message>
    <message>
        <source>Card Input format</source>
        <translation></translation>
    </message>
    <message>
        <source>last add Enter</source>
        <translation></translation>
    </message>
    <message>
        <source>last add new line</source>
        <translation></translation>
    </message>
    <message>
        <source>Baudrate</source>
        <translation></translation>
    </message>
    <message>
        <source>Data bits</source>
        <translation></translation>
    </message>
    <message>
        <source>Stop bits</source>
        <translation></translation>
    </message>
    <message>
        <source>Parity</source>
        <translation></translation>
    </message>
    <message>
        <source>Tavrin Output format</source>
        <translation></translation>
    </message>
    <message>
        <source>Tavrin Prefix/Suffix Type</source>
        <translation></translation>
    </message>
    <message>
        <source>Tavrin Output Prefix</source>
        <translation></translation>
    </message>
    <message>
        <source>Tavrin Output Suffix</source>
        <translation></translation>
    </message>
    <message>
        <source>Card Output format</source>
        <translation></translation>
    </message>
    <message>
        <source>Card Prefix/Suffix Type</source>
        <translation></translation>
    </message>
    <message>
        <source>Card Output Prefix</source>
        <translation></translation>
    </message>
    <message>
        <source>Card Output Suffix</source>
        <translation></translation>
    </message>
    <message>
        <source>Low Pulse</source>
        <translation></translation>
    </message>
    <message>
        <source>400</source>
        <translation></translation>
    </message>
    <message>
        <source>High Pulse</source>
        <translation></translation>
    </message>
    <message>
        <source>2000</source>
        <translation></translation>
    </message>
    <message>
        <source>Restart interval</source>
        <translation></translation>
    </message>
    <message>
        <source>Work mode</source>
        <translation></translation>
    </message>
    <message>
        <source>Buzzer</source>
        <translation></translation>
    </message>
    <message>
        <source>Scan code fill light</source>
        <translation></translation>
    </message>
    <message>
        <source>TCP HTTP</source>
        <translation></translation>
    </message>
    <message>
        <source>TCP</source>
        <translation></translation>
    </message>
    <message>
        <source>UDP</source>
        <translation></translation>
    </message>
    <message>
        <source>Static IP</source>
        <translation></translation>
    </message>
    <message>
        <source>PHP</source>
        <translation></translation>
    </message>
    <message>
        <source>JSP</source>
        <translation></translation>
    </message>
    <message>
        <source>C#</source>
        <translation></translation>
    </message>
    <message>
        <source>ASP</source>
        <translation></translation>
    </message>
    <message>
        <source>CGI</source>
        <translation></translation>
    </message>
    <message>
        <source>USB virtual keyboard</source>
        <translation></translation>
    </message>
    <message>
        <source>USB virtual serial port</source>
        <translation></translation>
    </message>
    <message>
        <source>HTTP</source>
        <translation></translation>
    </message>
    <message>
        <source>MQTT</source>
        <translation></translation>
    </message>
    <message>
        <source>RS232</source>
        <translation></translation>
    </message>
    <message>
        <source>WG26</source>
        <translation></translation>
    </message>
    <message>
        <source>WG34</source>
        <translation></translation>
    </message>
    <message>
        <source>RS485</source>
        <translation></translation>
    </message>
    <message>
        <source>AC Output</source>
        <translation></translation>
    </message>
    <message>
        <source>6H</source>
        <translation></translation>
    </message>
    <message>
        <source>8H</source>
        <translation></translation>
    </message>
    <message>
        <source>8H10D</source>
        <translation></translation>
    </message>
    <message>
        <source>6H10D</source>
        <translation></translation>
    </message>
    <message>
        <source>2H3D+4H5D</source>
        <translation></translation>
    </message>
    <message>
        <source>110</source>
        <translation></translation>
    </message>
    <message>
        <source>134</source>
        <translation></translation>
    </message>
    <message>
        <source>150</source>
        <translation></translation>
    </message>
    <message>
        <source>300</source>
        <translation></translation>
    </message>
    <message>
        <source>600</source>
        <translation></translation>
    </message>
    <message>
        <source>1200</source>
        <translation></translation>
    </message>
    <message>
        <source>1800</source>
        <translation></translation>
    </message>
    <message>
        <source>2400</source>
        <translation></translation>
    </message>
    <message>
        <source>4800</source>
        <translation></translation>
    </message>
    <message>
        <source>7200</source>
        <translation></translation>
    </message>
    <message>
        <source>9600</source>
        <translation></translation>
    </message>
    <message>
        <source>14400</source>
        <translation></translation>
    </message>
    <message>
        <source>19200</source>
        <translation></translation>
    </message>
    <message>
        <source>38400</source>
        <translation></translation>
    </message>
    <message>
        <source>57600</source>
        <translation></translation>
    </message>
    <message>
        <source>115200</source>
        <translation></translation>
    </message>
    <message>
        <source>128000</source>
        <translation></translation>
    </message>
    <message>
        <source>256000</source>
        <translation></translation>
    </message>
    <message>
        <source>5</source>
        <translation></translation>
    </message>
    <message>
        <source>6</source>
        <translation></translation>
    </message>
    <message>
        <source>7</source>
        <translation></translation>
    </message>
    <message>
        <source>8</source>
        <translation></translation>
    </message>
    <message>
        <source>1</source>
        <translation></translation>
    </message>
    <message>
        <source>2</source>
        <translation></translation>
    </message>
    <message>
        <source>Even</source>
        <translation></translation>
    </message>
    <message>
        <source>Odd</source>
        <translation></translation>
    </message>
    <message>
        <source>None</source>
        <translation></translation>
    </message>
    <message>
        <source>Space</source>
        <translation></translation>
    </message>
    <message>
        <source>Mark</source>
        <translation></translation>
    </message>
    <message>
        <source>Decimal</source>
        <translation></translation>
    </message>
    <message>
        <source>HEX</source>
        <translation></translation>
    </message>
    <message>
        <source>Decimal Reverse</source>
        <translation></translation>
    </message>
    <message>
        <source>HEX Reverse</source>
        <translation></translation>
    </message>
    <message>
        <source>ASCII</source>
        <translation></translation>
    </message>
    <message>
        <source>No</source>
        <translation></translation>
    </message>
    <message>
        <source>12Hours</source>
        <translation></translation>
    </message>
    <message>
        <source>24Hours</source>
        <translation></translation>
    </message>
    <message>
        <source>Normal</source>
        <translation></translation>
    </message>
    <message>
        <source>Single</source>
        <translation></translation>
    </message>
    <message>
        <source>Interval</source>
        <translation></translation>
    </message>
    <message>
        <source>Off</source>
        <translation></translation>
    </message>
    <message>
        <source>On</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 Please select device!</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 Two readers hold one address: %2. Nothing was sent; unplug one, give the other a new address, then plug the first back in.</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 get parameter</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 get parameter success!</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 set network</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 set network parameter success!</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 set format</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 set format parameter success!</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 set exteral parameter</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 set exteral parameter success!</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 new device %2</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 device %2</source>
        <translation></translation>
    </message>
    <message>
        <source>port must less then %1</source>
        <translation></translation>
    </message>
    <message>
        <source>Success</source>
        <translation></translation>
    </message>
    <message>
        <source>Fail</source>
        <translation></translation>
    </message>
    <message>
        <source>In</source>
        <translation></translation>
    </message>
    <message>
        <source>Out</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 %2 is not valid, nothing of this group was sent!</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 port %2 could not be opened: %3</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 UDP port 24582 could not be bound: %2. Close the other copy of this program or the program that holds the port, then press Search device again.</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 No reader answered the search within 2 s.</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 %2 did not answer within 2 s.</source>
        <translation></translation>
    </message>
    <message>
        <source>Check the cable, that this computer and the readers are on the same network, that the firewall lets UDP ports 24582 and 24680 through, and that no other program uses UDP port 24582.</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 The reader now has the address %2; later requests go there.</source>
        <translation></translation>
    </message>
    <message>
        <source>port must be a whole number from 1 to %1</source>
        <translation></translation>
    </message>
    <message>
        <source>Save log…</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 the log could not be saved: %2</source>
        <translation></translation>
    </message>
    <message>
        <source>Open</source>
        <comment>test server</comment>
        <translation></translation>
    </message>
    <message>
        <source>Close</source>
        <comment>test server</comment>
        <translation></translation>
    </message>
    <message>
        <source>Close</source>
        <comment>fill light</comment>
        <translation></translation>
    </message>
    <message>
        <source>Open</source>
        <comment>fill light</comment>
        <translation></translation>
    </message>
    <message numerus="yes">
        <source>%1 %n search replies were ignored: no search of this window asked for them</source>
        <translation>
            <numerusform>%1 %n search reply was ignored: no search of this window asked for it</numerusform>
            <numerusform>%1 %n search replies were ignored: no search of this window asked for them</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 the list holds %n readers; further readers are not listed</source>
        <translation>
            <numerusform>%1 the list holds %n reader; further readers are not listed</numerusform>
            <numerusform>%1 the list holds %n readers; further readers are not listed</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 Warning: the values of %2 were read more than a minute ago; another tool may have changed them since. Get parameter reads them again.</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 Warning: %2 had changed since it was read, and the Set wrote the form&apos;s values over it</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 connection from %2 closed by a newer one, a report may have been lost</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 Nothing was sent: the site journal cannot be written.</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 The outcome of the Set was not recorded in the site journal: %2</source>
        <translation></translation>
    </message>
</context>
</TS>
