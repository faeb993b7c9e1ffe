<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en_US">
<context>
    <name>SiteAssignDialog</name>
    <message>
        <source>Assign addresses</source>
        <translation>分配地址</translation>
    </message>
    <message>
        <source>Start address:</source>
        <translation>起始地址：</translation>
    </message>
    <message>
        <source>Netmask:</source>
        <translation>子网掩码：</translation>
    </message>
    <message>
        <source>Gateway:</source>
        <translation>网关：</translation>
    </message>
    <message>
        <source>Plan</source>
        <translation>生成计划</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>SiteAssignPlanDialog</name>
    <message>
        <source>Addresses to assign</source>
        <translation>待分配的地址</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>New address</source>
        <translation>新地址</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>SiteListenDialog</name>
    <message>
        <source>Listen for reports</source>
        <translation>监听上报</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>类型：</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>端口：</translation>
    </message>
    <message>
        <source>Point the readers&apos; server address at this computer and this port; each report is answered as the test tab does.</source>
        <translation>将设备的服务器地址指向本机和此端口；每条上报都会像测试页一样得到应答。</translation>
    </message>
    <message>
        <source>Listen</source>
        <translation>监听</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>SitePreviewDialog</name>
    <message>
        <source>Changes to send</source>
        <translation>将发送的更改</translation>
    </message>
    <message>
        <source>Every field of the chosen groups that differs on a reader:</source>
        <translation>所选组中与设备不同的全部字段：</translation>
    </message>
    <message>
        <source>The fields edited since the form was last filled, where they differ on a reader:</source>
        <translation>表单上次填入后编辑过、且与设备不同的字段：</translation>
    </message>
    <message>
        <source>Warning: the setting form was never filled from a reader or a file. Its values are the start-up ones and what was typed since.</source>
        <translation>警告：设置表单从未从设备或文件填入。其中的值是启动时的值以及之后输入的内容。</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>SiteRangesDialog</name>
    <message>
        <source>Search ranges</source>
        <translation>搜索范围</translation>
    </message>
    <message>
        <source>Address ranges searched one by one besides the local networks
(for example 192.0.2.0/24, 198.51.100.7), separated by commas:</source>
        <translation>除本地网络外逐个搜索的地址范围
（例如 192.0.2.0/24, 198.51.100.7），以逗号分隔：</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>SiteRestoreDialog</name>
    <message>
        <source>Restore a backup</source>
        <translation>恢复备份</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>恢复</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>SiteTab</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>Netmask</source>
        <translation>子网掩码</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>网关</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>服务器</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>固件</translation>
    </message>
    <message>
        <source>Seen</source>
        <translation>最后应答</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>结果</translation>
    </message>
    <message>
        <source>verified</source>
        <translation>已验证</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>自动获取</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>静态</translation>
    </message>
    <message>
        <source>Address %1 is also held by %2</source>
        <translation>地址 %1 也被 %2 使用</translation>
    </message>
    <message>
        <source>Name %1 is also used by the reader at %2</source>
        <translation>名称 %1 也被 %2 的设备使用</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>现场</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Also search range…</source>
        <translation>附加搜索范围…</translation>
    </message>
    <message>
        <source>Check all</source>
        <translation>全部勾选</translation>
    </message>
    <message>
        <source>Check none</source>
        <translation>全部取消勾选</translation>
    </message>
    <message>
        <source>Filter:</source>
        <translation>筛选：</translation>
    </message>
    <message>
        <source>Export CSV…</source>
        <translation>导出CSV…</translation>
    </message>
    <message>
        <source>Groups to apply:</source>
        <translation>要应用的参数组：</translation>
    </message>
    <message>
        <source>Network (without address)</source>
        <translation>网络（不含地址）</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>格式</translation>
    </message>
    <message>
        <source>External</source>
        <translation>扩展</translation>
    </message>
    <message>
        <source>Apply to checked</source>
        <translation>应用到已勾选设备</translation>
    </message>
    <message>
        <source>Assign addresses…</source>
        <translation>分配地址…</translation>
    </message>
    <message>
        <source>Restore…</source>
        <translation>恢复…</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>any column</source>
        <translation>任意列</translation>
    </message>
    <message>
        <source>Search ranges: %1</source>
        <translation>搜索范围：%1</translation>
    </message>
    <message>
        <source>Netmask %1, gateway %2. Each reader is verified at its new address.</source>
        <translation>子网掩码 %1，网关 %2。每台设备都在新地址上验证。</translation>
    </message>
    <message>
        <source>Choose a folder for the backups</source>
        <translation>选择备份文件夹</translation>
    </message>
    <message>
        <source>Select the reader to restore onto.</source>
        <translation>请选择要恢复的设备。</translation>
    </message>
    <message>
        <source>Choose a backup file</source>
        <translation>选择备份文件</translation>
    </message>
    <message>
        <source>Block files (*.block);;All files (*)</source>
        <translation>参数块文件 (*.block);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Restore %1 onto %2 (%3)?</source>
        <translation>将 %1 恢复到 %2（%3）？</translation>
    </message>
    <message>
        <source>Save the table</source>
        <translation>保存表格</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV文件 (*.csv)</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>The table is saved in %1.</source>
        <translation>表格已保存到 %1。</translation>
    </message>
    <message>
        <source>The search range %1 is not valid: %2</source>
        <translation>搜索范围 %1 无效：%2</translation>
    </message>
    <message>
        <source>The socket for the readers could not be opened: %1</source>
        <translation>无法打开与设备通信的套接字：%1</translation>
    </message>
    <message>
        <source>Another run is going on; wait for it or press Stop.</source>
        <translation>另一个任务正在进行，请等待或按“停止”。</translation>
    </message>
    <message>
        <source>The search could not start: %1</source>
        <translation>无法开始搜索：%1</translation>
    </message>
    <message>
        <source>Searching for readers…</source>
        <translation>正在搜索设备…</translation>
    </message>
    <message>
        <source>Check at least one reader.</source>
        <translation>请至少勾选一台设备。</translation>
    </message>
    <message>
        <source>Choose at least one group to apply.</source>
        <translation>请至少选择一个参数组。</translation>
    </message>
    <message>
        <source>%1 is not valid in the setting form; nothing was sent.</source>
        <translation>设置表单中的 %1 无效，未发送任何内容。</translation>
    </message>
    <message>
        <source>The setting form holds a value no reader takes: %1</source>
        <translation>设置表单中有设备不接受的值：%1</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>等待中</translation>
    </message>
    <message>
        <source>writing</source>
        <translation>写入中</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>已停止</translation>
    </message>
    <message>
        <source>not verified</source>
        <translation>未验证</translation>
    </message>
    <message>
        <source>no reply</source>
        <translation>无应答</translation>
    </message>
    <message>
        <source>bad value</source>
        <translation>值无效</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>无法创建文件夹 %1。</translation>
    </message>
    <message>
        <source>reading</source>
        <translation>读取中</translation>
    </message>
    <message>
        <source>not saved</source>
        <translation>未保存</translation>
    </message>
    <message>
        <source>saved</source>
        <translation>已保存</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>%1 is in the setting form.</source>
        <translation>%1 已载入设置表单。</translation>
    </message>
    <message>
        <source>%1 is not an address.</source>
        <translation>%1 不是有效地址。</translation>
    </message>
    <message>
        <source>Load into form…</source>
        <translation>载入到设置表单…</translation>
    </message>
    <message numerus="yes">
        <source>Searching for readers… %n answered</source>
        <translation>
            <numerusform>正在搜索设备… 已应答 %n 台</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n readers listed, %1 answered this refresh.</source>
        <translation>
            <numerusform>共列出 %n 台设备，本次刷新应答 %1 台。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Writing to %n readers…</source>
        <translation>
            <numerusform>正在写入 %n 台设备…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n readers verified, %2 failed.</source>
        <translation>
            <numerusform>%n 台设备中 %1 台已验证，%2 台失败。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Saving %n backups…</source>
        <translation>
            <numerusform>正在保存 %n 个备份…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n backups saved in %1, %2 failed.</source>
        <translation>
            <numerusform>已在 %1 保存 %n 个备份，%2 个失败。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Not enough free addresses from %1 in its network: %n readers, %2 addresses.</source>
        <translation>
            <numerusform>从 %1 起网络中的空闲地址不足：%n 台设备，%2 个地址。</numerusform>
        </translation>
    </message>
    <message>
        <source>Backups exist already</source>
        <translation>备份已存在</translation>
    </message>
    <message>
        <source>Replace all</source>
        <translation>全部替换</translation>
    </message>
    <message>
        <source>Keep both</source>
        <translation>保留两者</translation>
    </message>
    <message>
        <source>Keep both names the new backups with the time of this run.</source>
        <translation>“保留两者”会以本次运行的时间命名新的备份。</translation>
    </message>
    <message>
        <source>The table holds %1 readers, its most; further readers are counted, not listed.</source>
        <translation>表格已容纳 %1 台设备，达到上限；其余设备只计数，不列出。</translation>
    </message>
    <message>
        <source>%1 readers listed, the table&apos;s most; %2 further readers answered and are not listed.</source>
        <translation>已列出 %1 台设备，达到表格上限；另有 %2 台设备应答但未列出。</translation>
    </message>
    <message>
        <source>exists</source>
        <translation>已存在</translation>
    </message>
    <message>
        <source>Also restore the network group: the reader moves to %1 (and takes the file&apos;s netmask, gateway, DNS, server)</source>
        <translation>同时恢复网络参数组：设备将移到 %1（并采用文件中的子网掩码、网关、DNS 和服务器）</translation>
    </message>
    <message>
        <source>Move it</source>
        <translation>移动</translation>
    </message>
    <message>
        <source>This reader did not answer the last refresh; another reader may hold its address now. Refresh, and write or back it up once it answers again.</source>
        <translation>此设备在上次刷新时没有应答；它的地址现在可能被另一台设备占用。请刷新，等它再次应答后再写入或备份。</translation>
    </message>
    <message>
        <source>Another row holds this name or this address too, so which reader answers is chance. Give each reader a name and an address of its own, then refresh.</source>
        <translation>另一行也使用这个名称或这个地址，因此由哪台设备应答是随机的。请给每台设备设置各自的名称和地址，然后刷新。</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>已拒绝</translation>
    </message>
    <message>
        <source>partial</source>
        <translation>部分写入</translation>
    </message>
    <message>
        <source>%1 would move to %2, on a network this computer has no address on: it could not reach the reader there or verify it. Move it all the same?</source>
        <translation>%1 将移到 %2，本机在该网络上没有地址：之后无法在那里访问或验证该设备。仍然要移动吗？</translation>
    </message>
    <message>
        <source>The addresses are on no network of this computer; nothing was sent.</source>
        <translation>这些地址不在本机的任何网络上；未发送任何内容。</translation>
    </message>
    <message>
        <source>verified, with warnings</source>
        <translation>已验证，有警告</translation>
    </message>
    <message>
        <source>%1 is on no network of this computer; nothing was sent.</source>
        <translation>%1 不在本机的任何网络上；未发送任何内容。</translation>
    </message>
    <message>
        <source>The plan cannot work: %1</source>
        <translation>此计划不可行：%1</translation>
    </message>
    <message numerus="yes">
        <source>%n checked</source>
        <translation>
            <numerusform>已勾选 %n 台</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n checked, %1 of them hidden by the filter and left out</source>
        <translation>
            <numerusform>已勾选 %n 台，其中 %1 台被筛选隐藏，不参与操作</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 (%2): %3</source>
        <translation>%1（%2）：%3</translation>
    </message>
    <message>
        <source>Whole groups</source>
        <translation>整组</translation>
    </message>
    <message>
        <source>Send every field of the chosen groups, not only those edited since the form was last filled</source>
        <translation>发送所选组的全部字段，而不只是表单上次填入后编辑过的字段</translation>
    </message>
    <message numerus="yes">
        <source>Reading %n readers to show what would change…</source>
        <translation>
            <numerusform>正在读取 %n 台设备，以显示将要更改的内容…</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>%1: ✗ %2, nothing is sent</source>
        <translation>%1：✗ %2，不发送任何内容</translation>
    </message>
    <message>
        <source>%1: no change</source>
        <translation>%1：无更改</translation>
    </message>
    <message>
        <source>%1: changes: %2</source>
        <translation>%1：更改数：%2</translation>
    </message>
    <message>
        <source>Stopped; nothing was sent.</source>
        <translation>已停止；未发送任何内容。</translation>
    </message>
    <message>
        <source>Nothing was sent.</source>
        <translation>未发送任何内容。</translation>
    </message>
    <message>
        <source>No checked reader needs a change; nothing was sent.</source>
        <translation>勾选的设备都无需更改；未发送任何内容。</translation>
    </message>
    <message>
        <source>no change needed</source>
        <translation>无需更改</translation>
    </message>
    <message>
        <source>No field of the chosen groups was edited since the form was filled; nothing to send. Tick &quot;Whole groups&quot; to send them all.</source>
        <translation>表单填入后所选组中没有编辑过的字段；无可发送内容。勾选“整组”可发送全部字段。</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>上报次数</translation>
    </message>
    <message>
        <source>Last report</source>
        <translation>最近上报</translation>
    </message>
    <message>
        <source>unknown sender</source>
        <translation>未知发送方</translation>
    </message>
    <message>
        <source>unknown sender, SN %1</source>
        <translation>未知发送方，SN %1</translation>
    </message>
    <message>
        <source>Listen for reports…</source>
        <translation>监听上报…</translation>
    </message>
    <message>
        <source>Stop listening</source>
        <translation>停止监听</translation>
    </message>
    <message>
        <source>Not reported yet</source>
        <translation>尚未上报</translation>
    </message>
    <message>
        <source>Listening on %1 port %2</source>
        <translation>正在 %1 端口 %2 上监听</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Back up checked…</source>
        <translation>备份已勾选设备…</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n readers reported</source>
        <translation>
            <numerusform>%n 台设备中已有 %1 台上报</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The table holds %1 rows, its most: %n reports from further senders counted, not listed.</source>
        <translation>
            <numerusform>表格最多容纳 %1 行：另有 %n 条来自其他发送方的上报只计数，未列出。</numerusform>
        </translation>
    </message>
    <message>
        <source>Backup files that exist already in %1: %2 of %3.</source>
        <translation>%1 中已存在的备份文件：%2 个（共 %3 个）。</translation>
    </message>
    <message numerus="yes">
        <source>%n readers would change; fields to send in all: %1. Confirm to send.</source>
        <translation>
            <numerusform>%n 台设备将被更改，共发送 %1 个字段。请确认后发送。</numerusform>
        </translation>
    </message>
    <message>
        <source>on</source>
        <translation>开</translation>
    </message>
    <message>
        <source>off</source>
        <translation>关</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>a value and its name</comment>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>%1: wrote %2, reads %3</source>
        <translation>%1：写入 %2，读回 %3</translation>
    </message>
    <message>
        <source>%1: wrote %2, reads %3 (sent unchanged in the same command)</source>
        <translation>%1：写入 %2，读回 %3（在同一命令中原样发送）</translation>
    </message>
    <message>
        <source>%1: its bytes read back other than sent</source>
        <translation>%1：读回的字节与发送的不同</translation>
    </message>
    <message>
        <source>%1: its bytes read back other than sent (sent unchanged in the same command)</source>
        <translation>%1：读回的字节与发送的不同（在同一命令中原样发送）</translation>
    </message>
    <message>
        <source>%1 changed although not written: %2 → %3</source>
        <translation>%1 未写入却已改变：%2 → %3</translation>
    </message>
    <message>
        <source>bytes %1 to %2 read back other than sent</source>
        <translation>字节 %1 至 %2 读回的与发送的不同</translation>
    </message>
    <message>
        <source>bytes %1 to %2 changed although not written</source>
        <translation>字节 %1 至 %2 未写入却已改变</translation>
    </message>
    <message>
        <source>; </source>
        <translation>；</translation>
    </message>
    <message>
        <source>%1 exists already. Replace it?</source>
        <translation>%1 已存在。要替换它吗？</translation>
    </message>
    <message>
        <source>By</source>
        <translation>操作者</translation>
    </message>
    <message>
        <source>Changed behind the tools</source>
        <translation>被其他工具更改</translation>
    </message>
    <message>
        <source>Changed since %1 (%2, %3@%4):</source>
        <translation>自 %1 起已更改（%2，%3@%4）：</translation>
    </message>
    <message>
        <source>Check for changes</source>
        <translation>检查更改</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>Fields</source>
        <translation>字段</translation>
    </message>
    <message>
        <source>Firmware versions</source>
        <translation>固件版本</translation>
    </message>
    <message>
        <source>First report</source>
        <translation>首次通知</translation>
    </message>
    <message>
        <source>Generated %1 from the journal %2</source>
        <translation>%1 由日志 %2 生成</translation>
    </message>
    <message>
        <source>Export report…</source>
        <translation>导出交接文档…</translation>
    </message>
    <message>
        <source>History of %1</source>
        <translation>%1 的历史</translation>
    </message>
    <message>
        <source>History…</source>
        <translation>历史…</translation>
    </message>
    <message>
        <source>Journal of the period</source>
        <translation>本期日志</translation>
    </message>
    <message>
        <source>Last verified write</source>
        <translation>最后一次验证的写入</translation>
    </message>
    <message>
        <source>Name the file .html or .pdf.</source>
        <translation>请将文件命名为 .html 或 .pdf。</translation>
    </message>
    <message>
        <source>Networks</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>No acceptance reports in this period.</source>
        <translation>本期没有验收通知。</translation>
    </message>
    <message>
        <source>Nothing recorded in this period.</source>
        <translation>本期没有记录。</translation>
    </message>
    <message>
        <source>Nothing was sent: the site journal cannot be written.</source>
        <translation>未发送任何内容：无法写入现场日志。</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>PDF document (*.pdf)</source>
        <translation>PDF 文档 (*.pdf)</translation>
    </message>
    <message>
        <source>Period: from %1</source>
        <translation>期间：自 %1 起</translation>
    </message>
    <message>
        <source>Period: the whole journal</source>
        <translation>期间：整个日志</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>图表</translation>
    </message>
    <message>
        <source>Reader</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Readers</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Readers per firmware version</source>
        <translation>各固件版本的设备数</translation>
    </message>
    <message>
        <source>Readers per network</source>
        <translation>各网络的设备数</translation>
    </message>
    <message>
        <source>Reads the checked readers and marks those changed since the site journal&apos;s last record of them</source>
        <translation>读取已勾选的设备，并标出自现场日志上次记录以来被更改的设备</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>替换</translation>
    </message>
    <message>
        <source>Reports over time during acceptance</source>
        <translation>验收期间的通知随时间分布</translation>
    </message>
    <message>
        <source>Save the handover document</source>
        <translation>保存交接文档</translation>
    </message>
    <message>
        <source>Save without recording</source>
        <translation>保存但不记录</translation>
    </message>
    <message>
        <source>Select the reader whose history to show.</source>
        <translation>请选择要显示其历史的设备。</translation>
    </message>
    <message>
        <source>Site handover</source>
        <translation>现场交接</translation>
    </message>
    <message>
        <source>Site journal</source>
        <translation>现场日志</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>摘要</translation>
    </message>
    <message>
        <source>The site journal cannot be read: %1</source>
        <translation>无法读取现场日志：%1</translation>
    </message>
    <message>
        <source>The site journal cannot be written: %1. Save the backups without recording them?</source>
        <translation>无法写入现场日志：%1。保存备份但不记录吗？</translation>
    </message>
    <message>
        <source>The site journal cannot be written: %1. Write without recording it?</source>
        <translation>无法写入现场日志：%1。写入但不记录吗？</translation>
    </message>
    <message>
        <source>The site journal holds nothing about this reader yet.</source>
        <translation>现场日志中还没有此设备的记录。</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Time (UTC)</source>
        <translation>时间（UTC）</translation>
    </message>
    <message>
        <source>Verified</source>
        <translation>已验证</translation>
    </message>
    <message>
        <source>Web page (*.html)</source>
        <translation>网页 (*.html)</translation>
    </message>
    <message>
        <source>What</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>What the site journal holds about the highlighted reader</source>
        <translation>现场日志中关于当前设备的记录</translation>
    </message>
    <message>
        <source>Write without recording</source>
        <translation>写入但不记录</translation>
    </message>
    <message>
        <source>changed: %1</source>
        <translation>已更改：%1</translation>
    </message>
    <message>
        <source>en</source>
        <translation>zh-CN</translation>
    </message>
    <message>
        <source>first record</source>
        <translation>首次记录</translation>
    </message>
    <message>
        <source>read (%1)</source>
        <translation>读取（%1）</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>未更改</translation>
    </message>
    <message>
        <source>write (%1)</source>
        <translation>写入（%1）</translation>
    </message>
    <message numerus="yes">
        <source>%n entries in the site journal, newest first.</source>
        <translation>
            <numerusform>现场日志中有 %n 条记录，最新的在前。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n readers read: %1 changed since the journal&apos;s last record, %2 failed.</source>
        <translation>
            <numerusform>已读取 %n 台设备：%1 台自日志上次记录以来已更改，%2 台失败。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Reading %n readers…</source>
        <translation>
            <numerusform>正在读取 %n 台设备…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The handover document of %n readers is saved in %1.</source>
        <translation>
            <numerusform>%n 台设备的交接文档已保存到 %1。</numerusform>
        </translation>
    </message>
    <message>
        <source>apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>backup</source>
        <translation>备份</translation>
    </message>
    <message>
        <source>changed</source>
        <translation>已更改</translation>
    </message>
    <message>
        <source>check for changes</source>
        <translation>检查更改</translation>
    </message>
    <message>
        <source>pending</source>
        <translation>未完成</translation>
    </message>
    <message>
        <source>restore</source>
        <translation>恢复</translation>
    </message>
    <message>
        <source>set</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>written</source>
        <translation>已写入</translation>
    </message>
</context>
<context>
    <name>Widget</name>
    <message>
        <source>Orvanta Tavrin</source>
        <translation>Orvanta Tavrin 设备配置工具</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>V1.0</source>
        <translation>V1.0</translation>
    </message>
    <message>
        <source>support: support@orvanta.example</source>
        <translation>技术支持：support@orvanta.example</translation>
    </message>
    <message>
        <source>Test device</source>
        <translation>测试</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>port</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>80</source>
        <translation>80</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Machine</source>
        <translation>机号</translation>
    </message>
    <message>
        <source>SN</source>
        <translation>SN</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>InOut</source>
        <translation>进出</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Search device</source>
        <translation>搜索设备</translation>
    </message>
    <message>
        <source>Get parameter</source>
        <translation>获取参数</translation>
    </message>
    <message>
        <source>Network parameter</source>
        <translation>网络参数</translation>
    </message>
    <message>
        <source>Format parameter</source>
        <translation>格式参数</translation>
    </message>
    <message>
        <source>External parameter</source>
        <translation>扩展参数</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>IP address</source>
        <translation>IP地址</translation>
    </message>
    <message>
        <source>192.168.1.99</source>
        <translation>192.168.1.99</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>自动获取IP</translation>
    </message>
    <message>
        <source>Netmask</source>
        <translation>子网掩码</translation>
    </message>
    <message>
        <source>255.255.255.0</source>
        <translation>255.255.255.0</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>服务器地址</translation>
    </message>
    <message>
        <source>192.168.1.10</source>
        <translation>192.168.1.10</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>网关</translation>
    </message>
    <message>
        <source>192.168.1.1</source>
        <translation>192.168.1.1</translation>
    </message>
    <message>
        <source>Server Port</source>
        <translation>服务器端口</translation>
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
        <translation>HTTP服务器语言</translation>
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
        <translation>输出类型</translation>
    </message>
    <message>
        <source>Card Input format</source>
        <translation>卡输入格式</translation>
    </message>
    <message>
        <source>last add Enter</source>
        <translation>末尾加回车</translation>
    </message>
    <message>
        <source>last add new line</source>
        <translation>末尾加换行</translation>
    </message>
    <message>
        <source>Baudrate</source>
        <translation>波特率</translation>
    </message>
    <message>
        <source>Data bits</source>
        <translation>数据位</translation>
    </message>
    <message>
        <source>Stop bits</source>
        <translation>停止位</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>校验位</translation>
    </message>
    <message>
        <source>Tavrin Output format</source>
        <translation>Tavrin输出格式</translation>
    </message>
    <message>
        <source>Tavrin Prefix/Suffix Type</source>
        <translation>Tavrin前缀/后缀类型</translation>
    </message>
    <message>
        <source>Tavrin Output Prefix</source>
        <translation>Tavrin输出前缀</translation>
    </message>
    <message>
        <source>Tavrin Output Suffix</source>
        <translation>Tavrin输出后缀</translation>
    </message>
    <message>
        <source>Card Output format</source>
        <translation>卡输出格式</translation>
    </message>
    <message>
        <source>Card Prefix/Suffix Type</source>
        <translation>卡前缀/后缀类型</translation>
    </message>
    <message>
        <source>Card Output Prefix</source>
        <translation>卡输出前缀</translation>
    </message>
    <message>
        <source>Card Output Suffix</source>
        <translation>卡输出后缀</translation>
    </message>
    <message>
        <source>Low Pulse</source>
        <translation>低电平脉宽</translation>
    </message>
    <message>
        <source>400</source>
        <translation>400</translation>
    </message>
    <message>
        <source>High Pulse</source>
        <translation>高电平脉宽</translation>
    </message>
    <message>
        <source>2000</source>
        <translation>2000</translation>
    </message>
    <message>
        <source>Restart interval</source>
        <translation>重启间隔</translation>
    </message>
    <message>
        <source>Work mode</source>
        <translation>工作模式</translation>
    </message>
    <message>
        <source>Buzzer</source>
        <translation>蜂鸣器</translation>
    </message>
    <message>
        <source>Scan code fill light</source>
        <translation>扫码补光灯</translation>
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
        <translation>静态IP</translation>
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
        <translation>USB虚拟键盘</translation>
    </message>
    <message>
        <source>USB virtual serial port</source>
        <translation>USB虚拟串口</translation>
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
        <translation>门禁输出</translation>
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
        <translation>偶校验</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>奇校验</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无校验</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>空格校验</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>标志校验</translation>
    </message>
    <message>
        <source>Decimal</source>
        <translation>十进制</translation>
    </message>
    <message>
        <source>HEX</source>
        <translation>HEX</translation>
    </message>
    <message>
        <source>Decimal Reverse</source>
        <translation>十进制反序</translation>
    </message>
    <message>
        <source>HEX Reverse</source>
        <translation>HEX反序</translation>
    </message>
    <message>
        <source>ASCII</source>
        <translation>ASCII</translation>
    </message>
    <message>
        <source>No</source>
        <translation>不重启</translation>
    </message>
    <message>
        <source>12Hours</source>
        <translation>12小时</translation>
    </message>
    <message>
        <source>24Hours</source>
        <translation>24小时</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>单次</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>间隔</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关</translation>
    </message>
    <message>
        <source>On</source>
        <translation>开</translation>
    </message>
    <message>
        <source>%1 Please select device!</source>
        <translation>%1 请选择设备!</translation>
    </message>
    <message>
        <source>%1 Two readers hold one address: %2. Nothing was sent; unplug one, give the other a new address, then plug the first back in.</source>
        <translation>%1 两台设备使用同一地址：%2。未发送任何内容；请拔下其中一台，给另一台设置新地址，然后再插回第一台。</translation>
    </message>
    <message>
        <source>%1 get parameter</source>
        <translation>%1 获取参数</translation>
    </message>
    <message>
        <source>%1 get parameter success!</source>
        <translation>%1 获取参数成功!</translation>
    </message>
    <message>
        <source>%1 set network</source>
        <translation>%1 设置网络</translation>
    </message>
    <message>
        <source>%1 set network parameter success!</source>
        <translation>%1 设置网络参数成功!</translation>
    </message>
    <message>
        <source>%1 set format</source>
        <translation>%1 设置格式</translation>
    </message>
    <message>
        <source>%1 set format parameter success!</source>
        <translation>%1 设置格式成功!</translation>
    </message>
    <message>
        <source>%1 set exteral parameter</source>
        <translation>%1 设置扩展参数</translation>
    </message>
    <message>
        <source>%1 set exteral parameter success!</source>
        <translation>%1 设置扩展参数成功!</translation>
    </message>
    <message>
        <source>%1 new device %2</source>
        <translation>%1 新设备 %2</translation>
    </message>
    <message>
        <source>%1 device %2</source>
        <translation>%1 设备 %2</translation>
    </message>
    <message>
        <source>port must less then %1</source>
        <translation>端口必须小于%1</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Fail</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>In</source>
        <translation>入</translation>
    </message>
    <message>
        <source>Out</source>
        <translation>出</translation>
    </message>
    <message>
        <source>%1 %2 is not valid, nothing of this group was sent!</source>
        <translation>%1 %2 无效，本组参数未发送！</translation>
    </message>
    <message>
        <source>%1 port %2 could not be opened: %3</source>
        <translation>%1 无法打开端口%2：%3</translation>
    </message>
    <message>
        <source>%1 UDP port 24582 could not be bound: %2. Close the other copy of this program or the program that holds the port, then press Search device again.</source>
        <translation>%1 无法绑定UDP端口24582：%2。请关闭另一个正在运行的本程序或占用该端口的程序，然后再次点击“搜索设备”。</translation>
    </message>
    <message>
        <source>%1 No reader answered the search within 2 s.</source>
        <translation>%1 2秒内没有设备响应搜索。</translation>
    </message>
    <message>
        <source>%1 %2 did not answer within 2 s.</source>
        <translation>%1 %2 在2秒内没有响应。</translation>
    </message>
    <message>
        <source>Check the cable, that this computer and the readers are on the same network, that the firewall lets UDP ports 24582 and 24680 through, and that no other program uses UDP port 24582.</source>
        <translation>请检查网线、本机与设备是否在同一网络、防火墙是否放行UDP端口24582和24680，以及是否有其他程序占用UDP端口24582。</translation>
    </message>
    <message>
        <source>%1 The reader now has the address %2; later requests go there.</source>
        <translation>%1 设备的新地址为 %2，之后的请求将发往该地址。</translation>
    </message>
    <message>
        <source>port must be a whole number from 1 to %1</source>
        <translation>端口必须是1到%1之间的整数</translation>
    </message>
    <message>
        <source>Save log…</source>
        <translation>保存日志…</translation>
    </message>
    <message>
        <source>%1 the log could not be saved: %2</source>
        <translation>%1 无法保存日志：%2</translation>
    </message>
    <message>
        <source>Open</source>
        <comment>test server</comment>
        <translation>打开</translation>
    </message>
    <message>
        <source>Close</source>
        <comment>test server</comment>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Close</source>
        <comment>fill light</comment>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Open</source>
        <comment>fill light</comment>
        <translation>打开</translation>
    </message>
    <message numerus="yes">
        <source>%1 %n search replies were ignored: no search of this window asked for them</source>
        <translation>
            <numerusform>%1 已忽略 %n 个搜索回复：本窗口未发出对应的搜索</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 the list holds %n readers; further readers are not listed</source>
        <translation>
            <numerusform>%1 列表已有 %n 台设备，其余设备不再列出</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 Warning: the values of %2 were read more than a minute ago; another tool may have changed them since. Get parameter reads them again.</source>
        <translation>%1 警告：%2 的参数是一分钟多以前读取的，其他工具可能已更改。“获取参数”可重新读取。</translation>
    </message>
    <message>
        <source>%1 Warning: %2 had changed since it was read, and the Set wrote the form&apos;s values over it</source>
        <translation>%1 警告：%2 自读取后已被更改，本次设置已用表单中的值将其覆盖</translation>
    </message>
    <message>
        <source>%1 connection from %2 closed by a newer one, a report may have been lost</source>
        <translation>%1 来自 %2 的连接被新的连接关闭，可能丢失了一条上报</translation>
    </message>
    <message>
        <source>%1 Nothing was sent: the site journal cannot be written.</source>
        <translation>%1 未发送任何内容：无法写入现场日志。</translation>
    </message>
    <message>
        <source>%1 The outcome of the Set was not recorded in the site journal: %2</source>
        <translation>%1 设置的结果未记录到现场日志：%2</translation>
    </message>
</context>
</TS>
