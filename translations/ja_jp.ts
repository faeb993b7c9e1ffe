<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en_US">
<context>
    <name>SiteAssignDialog</name>
    <message>
        <source>Assign addresses</source>
        <translation>アドレス割り当て</translation>
    </message>
    <message>
        <source>Start address:</source>
        <translation>開始アドレス：</translation>
    </message>
    <message>
        <source>Netmask:</source>
        <translation>サブネットマスク：</translation>
    </message>
    <message>
        <source>Gateway:</source>
        <translation>ゲートウェイ：</translation>
    </message>
    <message>
        <source>Plan</source>
        <translation>計画を作成</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>SiteAssignPlanDialog</name>
    <message>
        <source>Addresses to assign</source>
        <translation>割り当てるアドレス</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>アドレス</translation>
    </message>
    <message>
        <source>New address</source>
        <translation>新しいアドレス</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>送信</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>SiteListenDialog</name>
    <message>
        <source>Listen for reports</source>
        <translation>通知を待ち受け</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>種類：</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>ポート：</translation>
    </message>
    <message>
        <source>Point the readers&apos; server address at this computer and this port; each report is answered as the test tab does.</source>
        <translation>デバイスのサーバーアドレスをこのコンピューターとこのポートに設定してください。各通知には試験装置タブと同じように応答します。</translation>
    </message>
    <message>
        <source>Listen</source>
        <translation>待ち受け</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>SitePreviewDialog</name>
    <message>
        <source>Changes to send</source>
        <translation>送信する変更</translation>
    </message>
    <message>
        <source>Every field of the chosen groups that differs on a reader:</source>
        <translation>選んだグループのうち、デバイスと異なるすべての項目：</translation>
    </message>
    <message>
        <source>The fields edited since the form was last filled, where they differ on a reader:</source>
        <translation>フォームに最後に読み込んでから編集した項目のうち、デバイスと異なるもの：</translation>
    </message>
    <message>
        <source>Warning: the setting form was never filled from a reader or a file. Its values are the start-up ones and what was typed since.</source>
        <translation>警告：設定フォームはデバイスからもファイルからも読み込まれていません。値は起動時のものと、その後に入力したものです。</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>送信</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>SiteRangesDialog</name>
    <message>
        <source>Search ranges</source>
        <translation>検索範囲</translation>
    </message>
    <message>
        <source>Address ranges searched one by one besides the local networks
(for example 192.0.2.0/24, 198.51.100.7), separated by commas:</source>
        <translation>ローカルネットワークの他に一つずつ検索するアドレス範囲
（例：192.0.2.0/24, 198.51.100.7）、カンマ区切り：</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>SiteRestoreDialog</name>
    <message>
        <source>Restore a backup</source>
        <translation>バックアップの復元</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>復元</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>SiteTab</name>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>アドレス</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>モード</translation>
    </message>
    <message>
        <source>Netmask</source>
        <translation>サブネットマスク</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>ゲートウェイ</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>サーバー</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>ポート</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>ファームウェア</translation>
    </message>
    <message>
        <source>Seen</source>
        <translation>最終応答</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>結果</translation>
    </message>
    <message>
        <source>verified</source>
        <translation>検証済み</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>固定</translation>
    </message>
    <message>
        <source>Address %1 is also held by %2</source>
        <translation>アドレス %1 は %2 も使用しています</translation>
    </message>
    <message>
        <source>Name %1 is also used by the reader at %2</source>
        <translation>名前 %1 は %2 のデバイスも使用しています</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>サイト</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Also search range…</source>
        <translation>追加の検索範囲…</translation>
    </message>
    <message>
        <source>Check all</source>
        <translation>すべてチェック</translation>
    </message>
    <message>
        <source>Check none</source>
        <translation>チェックをすべて外す</translation>
    </message>
    <message>
        <source>Filter:</source>
        <translation>フィルター：</translation>
    </message>
    <message>
        <source>Export CSV…</source>
        <translation>CSVエクスポート…</translation>
    </message>
    <message>
        <source>Groups to apply:</source>
        <translation>適用するグループ：</translation>
    </message>
    <message>
        <source>Network (without address)</source>
        <translation>ネットワーク（アドレス以外）</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>形式</translation>
    </message>
    <message>
        <source>External</source>
        <translation>拡張</translation>
    </message>
    <message>
        <source>Apply to checked</source>
        <translation>チェックしたデバイスに適用</translation>
    </message>
    <message>
        <source>Assign addresses…</source>
        <translation>アドレス割り当て…</translation>
    </message>
    <message>
        <source>Restore…</source>
        <translation>復元…</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>any column</source>
        <translation>任意の列</translation>
    </message>
    <message>
        <source>Search ranges: %1</source>
        <translation>検索範囲：%1</translation>
    </message>
    <message>
        <source>Netmask %1, gateway %2. Each reader is verified at its new address.</source>
        <translation>サブネットマスク %1、ゲートウェイ %2。各デバイスは新しいアドレスで検証されます。</translation>
    </message>
    <message>
        <source>Choose a folder for the backups</source>
        <translation>バックアップ用のフォルダーを選択</translation>
    </message>
    <message>
        <source>Select the reader to restore onto.</source>
        <translation>復元先のデバイスを選択してください。</translation>
    </message>
    <message>
        <source>Choose a backup file</source>
        <translation>バックアップファイルを選択</translation>
    </message>
    <message>
        <source>Block files (*.block);;All files (*)</source>
        <translation>ブロックファイル (*.block);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Restore %1 onto %2 (%3)?</source>
        <translation>%1 を %2（%3）に復元しますか？</translation>
    </message>
    <message>
        <source>Save the table</source>
        <translation>表を保存</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSVファイル (*.csv)</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>%1 に書き込めません：%2</translation>
    </message>
    <message>
        <source>The table is saved in %1.</source>
        <translation>表を %1 に保存しました。</translation>
    </message>
    <message>
        <source>The search range %1 is not valid: %2</source>
        <translation>検索範囲 %1 は無効です：%2</translation>
    </message>
    <message>
        <source>The socket for the readers could not be opened: %1</source>
        <translation>デバイス用のソケットを開けません：%1</translation>
    </message>
    <message>
        <source>Another run is going on; wait for it or press Stop.</source>
        <translation>別の処理が実行中です。終わるまで待つか「停止」を押してください。</translation>
    </message>
    <message>
        <source>The search could not start: %1</source>
        <translation>検索を開始できません：%1</translation>
    </message>
    <message>
        <source>Searching for readers…</source>
        <translation>デバイスを検索中…</translation>
    </message>
    <message>
        <source>Check at least one reader.</source>
        <translation>デバイスを一台以上チェックしてください。</translation>
    </message>
    <message>
        <source>Choose at least one group to apply.</source>
        <translation>適用するグループを一つ以上選んでください。</translation>
    </message>
    <message>
        <source>%1 is not valid in the setting form; nothing was sent.</source>
        <translation>設定フォームの %1 が無効です。何も送信していません。</translation>
    </message>
    <message>
        <source>The setting form holds a value no reader takes: %1</source>
        <translation>設定フォームにデバイスが受け付けない値があります：%1</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>待機中</translation>
    </message>
    <message>
        <source>writing</source>
        <translation>書き込み中</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>not verified</source>
        <translation>未検証</translation>
    </message>
    <message>
        <source>no reply</source>
        <translation>応答なし</translation>
    </message>
    <message>
        <source>bad value</source>
        <translation>無効な値</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>フォルダー %1 を作成できません。</translation>
    </message>
    <message>
        <source>reading</source>
        <translation>読み取り中</translation>
    </message>
    <message>
        <source>not saved</source>
        <translation>未保存</translation>
    </message>
    <message>
        <source>saved</source>
        <translation>保存済み</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 を読み取れません：%2</translation>
    </message>
    <message>
        <source>%1 is in the setting form.</source>
        <translation>%1 を設定フォームに読み込みました。</translation>
    </message>
    <message>
        <source>%1 is not an address.</source>
        <translation>%1 はアドレスではありません。</translation>
    </message>
    <message>
        <source>Load into form…</source>
        <translation>設定フォームに読み込む…</translation>
    </message>
    <message numerus="yes">
        <source>Searching for readers… %n answered</source>
        <translation>
            <numerusform>デバイスを検索中… %n 台が応答</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n readers listed, %1 answered this refresh.</source>
        <translation>
            <numerusform>%n 台のデバイスを表示、今回の更新で %1 台が応答しました。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Writing to %n readers…</source>
        <translation>
            <numerusform>%n 台のデバイスに書き込み中…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n readers verified, %2 failed.</source>
        <translation>
            <numerusform>%n 台のデバイスのうち %1 台を検証、%2 台が失敗しました。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Saving %n backups…</source>
        <translation>
            <numerusform>%n 件のバックアップを保存中…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n backups saved in %1, %2 failed.</source>
        <translation>
            <numerusform>%1 に %n 件のバックアップを保存、%2 件が失敗しました。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Not enough free addresses from %1 in its network: %n readers, %2 addresses.</source>
        <translation>
            <numerusform>%1 からのネットワーク内に空きアドレスが足りません：デバイス %n 台、アドレス %2 個。</numerusform>
        </translation>
    </message>
    <message>
        <source>Backups exist already</source>
        <translation>バックアップは既に存在します</translation>
    </message>
    <message>
        <source>Replace all</source>
        <translation>すべて置き換える</translation>
    </message>
    <message>
        <source>Keep both</source>
        <translation>両方を保持</translation>
    </message>
    <message>
        <source>Keep both names the new backups with the time of this run.</source>
        <translation>「両方を保持」では、新しいバックアップにこの実行の時刻を付けて名前を付けます。</translation>
    </message>
    <message>
        <source>The table holds %1 readers, its most; further readers are counted, not listed.</source>
        <translation>表には上限の %1 台のデバイスがあります。それ以上のデバイスは数えるだけで一覧には載せません。</translation>
    </message>
    <message>
        <source>%1 readers listed, the table&apos;s most; %2 further readers answered and are not listed.</source>
        <translation>%1 台のデバイスを一覧にしました（表の上限）。さらに %2 台が応答しましたが一覧にはありません。</translation>
    </message>
    <message>
        <source>exists</source>
        <translation>既に存在</translation>
    </message>
    <message>
        <source>Also restore the network group: the reader moves to %1 (and takes the file&apos;s netmask, gateway, DNS, server)</source>
        <translation>ネットワーク設定も復元する：デバイスは %1 に移ります（ファイルのサブネットマスク、ゲートウェイ、DNS、サーバーを使用）</translation>
    </message>
    <message>
        <source>Move it</source>
        <translation>移動する</translation>
    </message>
    <message>
        <source>This reader did not answer the last refresh; another reader may hold its address now. Refresh, and write or back it up once it answers again.</source>
        <translation>このデバイスは前回の更新で応答しませんでした。現在は別のデバイスがそのアドレスを使っている可能性があります。更新し、再び応答してから書き込みやバックアップを行ってください。</translation>
    </message>
    <message>
        <source>Another row holds this name or this address too, so which reader answers is chance. Give each reader a name and an address of its own, then refresh.</source>
        <translation>別の行にも同じ名前またはアドレスがあるため、どのデバイスが応答するかは不定です。各デバイスに固有の名前とアドレスを設定してから更新してください。</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>拒否</translation>
    </message>
    <message>
        <source>partial</source>
        <translation>一部のみ</translation>
    </message>
    <message>
        <source>%1 would move to %2, on a network this computer has no address on: it could not reach the reader there or verify it. Move it all the same?</source>
        <translation>%1 は %2 に移ります。このコンピューターはそのネットワークにアドレスを持たないため、移動後のデバイスに接続も検証もできません。それでも移動しますか？</translation>
    </message>
    <message>
        <source>The addresses are on no network of this computer; nothing was sent.</source>
        <translation>これらのアドレスはこのコンピューターのどのネットワークにもありません。何も送信していません。</translation>
    </message>
    <message>
        <source>verified, with warnings</source>
        <translation>検証済み（警告あり）</translation>
    </message>
    <message>
        <source>%1 is on no network of this computer; nothing was sent.</source>
        <translation>%1 はこのコンピューターのどのネットワークにもありません。何も送信していません。</translation>
    </message>
    <message>
        <source>The plan cannot work: %1</source>
        <translation>この計画は実行できません：%1</translation>
    </message>
    <message numerus="yes">
        <source>%n checked</source>
        <translation>
            <numerusform>チェック済み：%n 台</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n checked, %1 of them hidden by the filter and left out</source>
        <translation>
            <numerusform>チェック済み：%n 台（うち %1 台はフィルターで非表示のため対象外）</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 (%2): %3</source>
        <translation>%1（%2）：%3</translation>
    </message>
    <message>
        <source>Whole groups</source>
        <translation>グループ全体</translation>
    </message>
    <message>
        <source>Send every field of the chosen groups, not only those edited since the form was last filled</source>
        <translation>選んだグループのすべての項目を送ります（フォームに最後に読み込んでから編集した項目だけではなく）</translation>
    </message>
    <message numerus="yes">
        <source>Reading %n readers to show what would change…</source>
        <translation>
            <numerusform>変更内容を表示するため %n 台のデバイスを読み取り中…</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>%1: ✗ %2, nothing is sent</source>
        <translation>%1：✗ %2、何も送りません</translation>
    </message>
    <message>
        <source>%1: no change</source>
        <translation>%1：変更なし</translation>
    </message>
    <message>
        <source>%1: changes: %2</source>
        <translation>%1：変更数：%2</translation>
    </message>
    <message>
        <source>Stopped; nothing was sent.</source>
        <translation>停止しました。何も送っていません。</translation>
    </message>
    <message>
        <source>Nothing was sent.</source>
        <translation>何も送っていません。</translation>
    </message>
    <message>
        <source>No checked reader needs a change; nothing was sent.</source>
        <translation>チェックしたデバイスに変更の必要はありません。何も送っていません。</translation>
    </message>
    <message>
        <source>no change needed</source>
        <translation>変更不要</translation>
    </message>
    <message>
        <source>No field of the chosen groups was edited since the form was filled; nothing to send. Tick &quot;Whole groups&quot; to send them all.</source>
        <translation>フォームを読み込んでから、選んだグループの項目は編集されていません。送るものはありません。すべて送るには「グループ全体」にチェックを入れてください。</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>通知数</translation>
    </message>
    <message>
        <source>Last report</source>
        <translation>最新の通知</translation>
    </message>
    <message>
        <source>unknown sender</source>
        <translation>不明な送信元</translation>
    </message>
    <message>
        <source>unknown sender, SN %1</source>
        <translation>不明な送信元、SN %1</translation>
    </message>
    <message>
        <source>Listen for reports…</source>
        <translation>通知を待ち受け…</translation>
    </message>
    <message>
        <source>Stop listening</source>
        <translation>待ち受けを停止</translation>
    </message>
    <message>
        <source>Not reported yet</source>
        <translation>未通知</translation>
    </message>
    <message>
        <source>Listening on %1 port %2</source>
        <translation>%1 ポート %2 で待ち受け中</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Back up checked…</source>
        <translation>チェックしたデバイスをバックアップ…</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n readers reported</source>
        <translation>
            <numerusform>%n 台中 %1 台のデバイスが通知済み</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The table holds %1 rows, its most: %n reports from further senders counted, not listed.</source>
        <translation>
            <numerusform>表は最多 %1 行です：ほかの送信元からの %n 件の通知は数えるだけで、表示していません。</numerusform>
        </translation>
    </message>
    <message>
        <source>Backup files that exist already in %1: %2 of %3.</source>
        <translation>%1 に既にあるバックアップファイル：%3 個中 %2 個。</translation>
    </message>
    <message numerus="yes">
        <source>%n readers would change; fields to send in all: %1. Confirm to send.</source>
        <translation>
            <numerusform>%n 台のデバイスが変わります（送信する項目は計 %1）。確認して送信してください。</numerusform>
        </translation>
    </message>
    <message>
        <source>on</source>
        <translation>オン</translation>
    </message>
    <message>
        <source>off</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>不明</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>a value and its name</comment>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>%1: wrote %2, reads %3</source>
        <translation>%1：書き込み %2、読み返し %3</translation>
    </message>
    <message>
        <source>%1: wrote %2, reads %3 (sent unchanged in the same command)</source>
        <translation>%1：書き込み %2、読み返し %3（同じコマンドで変更せずに送信）</translation>
    </message>
    <message>
        <source>%1: its bytes read back other than sent</source>
        <translation>%1：読み返したバイトが送信したものと異なります</translation>
    </message>
    <message>
        <source>%1: its bytes read back other than sent (sent unchanged in the same command)</source>
        <translation>%1：読み返したバイトが送信したものと異なります（同じコマンドで変更せずに送信）</translation>
    </message>
    <message>
        <source>%1 changed although not written: %2 → %3</source>
        <translation>%1 は書き込んでいないのに変わりました：%2 → %3</translation>
    </message>
    <message>
        <source>bytes %1 to %2 read back other than sent</source>
        <translation>バイト %1～%2 の読み返しが送信したものと異なります</translation>
    </message>
    <message>
        <source>bytes %1 to %2 changed although not written</source>
        <translation>バイト %1～%2 は書き込んでいないのに変わりました</translation>
    </message>
    <message>
        <source>; </source>
        <translation>；</translation>
    </message>
    <message>
        <source>%1 exists already. Replace it?</source>
        <translation>%1 は既にあります。置き換えますか？</translation>
    </message>
    <message>
        <source>By</source>
        <translation>実行者</translation>
    </message>
    <message>
        <source>Changed behind the tools</source>
        <translation>ツール外で変更</translation>
    </message>
    <message>
        <source>Changed since %1 (%2, %3@%4):</source>
        <translation>%1 以降に変更（%2、%3@%4）：</translation>
    </message>
    <message>
        <source>Check for changes</source>
        <translation>変更を調べる</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失敗</translation>
    </message>
    <message>
        <source>Fields</source>
        <translation>フィールド</translation>
    </message>
    <message>
        <source>Firmware versions</source>
        <translation>ファームウェアのバージョン</translation>
    </message>
    <message>
        <source>First report</source>
        <translation>最初の通知</translation>
    </message>
    <message>
        <source>Generated %1 from the journal %2</source>
        <translation>%1 に日誌 %2 から作成</translation>
    </message>
    <message>
        <source>Export report…</source>
        <translation>引き渡し文書をエクスポート…</translation>
    </message>
    <message>
        <source>History of %1</source>
        <translation>%1 の履歴</translation>
    </message>
    <message>
        <source>History…</source>
        <translation>履歴…</translation>
    </message>
    <message>
        <source>Journal of the period</source>
        <translation>期間中の日誌</translation>
    </message>
    <message>
        <source>Last verified write</source>
        <translation>最後に検証された書き込み</translation>
    </message>
    <message>
        <source>Name the file .html or .pdf.</source>
        <translation>ファイル名を .html または .pdf にしてください。</translation>
    </message>
    <message>
        <source>Networks</source>
        <translation>ネットワーク</translation>
    </message>
    <message>
        <source>No acceptance reports in this period.</source>
        <translation>この期間に受け入れ試験の通知はありません。</translation>
    </message>
    <message>
        <source>Nothing recorded in this period.</source>
        <translation>この期間の記録はありません。</translation>
    </message>
    <message>
        <source>Nothing was sent: the site journal cannot be written.</source>
        <translation>何も送信していません：現場の日誌に書き込めません。</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>出力</translation>
    </message>
    <message>
        <source>PDF document (*.pdf)</source>
        <translation>PDF 文書 (*.pdf)</translation>
    </message>
    <message>
        <source>Period: from %1</source>
        <translation>期間：%1 から</translation>
    </message>
    <message>
        <source>Period: the whole journal</source>
        <translation>期間：日誌全体</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>図</translation>
    </message>
    <message>
        <source>Reader</source>
        <translation>デバイス</translation>
    </message>
    <message>
        <source>Readers</source>
        <translation>デバイス</translation>
    </message>
    <message>
        <source>Readers per firmware version</source>
        <translation>ファームウェアのバージョンごとのデバイス</translation>
    </message>
    <message>
        <source>Readers per network</source>
        <translation>ネットワークごとのデバイス</translation>
    </message>
    <message>
        <source>Reads the checked readers and marks those changed since the site journal&apos;s last record of them</source>
        <translation>チェックしたデバイスを読み取り、現場の日誌の最後の記録以降に変更されたものに印を付けます</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>置き換える</translation>
    </message>
    <message>
        <source>Reports over time during acceptance</source>
        <translation>受け入れ試験中の通知の推移</translation>
    </message>
    <message>
        <source>Save the handover document</source>
        <translation>引き渡し文書を保存</translation>
    </message>
    <message>
        <source>Save without recording</source>
        <translation>記録せずに保存</translation>
    </message>
    <message>
        <source>Select the reader whose history to show.</source>
        <translation>履歴を表示するデバイスを選んでください。</translation>
    </message>
    <message>
        <source>Site handover</source>
        <translation>サイト引き渡し</translation>
    </message>
    <message>
        <source>Site journal</source>
        <translation>現場の日誌</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>概要</translation>
    </message>
    <message>
        <source>The site journal cannot be read: %1</source>
        <translation>現場の日誌を読めません：%1</translation>
    </message>
    <message>
        <source>The site journal cannot be written: %1. Save the backups without recording them?</source>
        <translation>現場の日誌に書き込めません：%1。記録せずにバックアップを保存しますか？</translation>
    </message>
    <message>
        <source>The site journal cannot be written: %1. Write without recording it?</source>
        <translation>現場の日誌に書き込めません：%1。記録せずに書き込みますか？</translation>
    </message>
    <message>
        <source>The site journal holds nothing about this reader yet.</source>
        <translation>現場の日誌にはこのデバイスの記録がまだありません。</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>時刻</translation>
    </message>
    <message>
        <source>Time (UTC)</source>
        <translation>時刻（UTC）</translation>
    </message>
    <message>
        <source>Verified</source>
        <translation>検証済み</translation>
    </message>
    <message>
        <source>Web page (*.html)</source>
        <translation>ウェブページ (*.html)</translation>
    </message>
    <message>
        <source>What</source>
        <translation>内容</translation>
    </message>
    <message>
        <source>What the site journal holds about the highlighted reader</source>
        <translation>強調表示したデバイスについて現場の日誌にある記録</translation>
    </message>
    <message>
        <source>Write without recording</source>
        <translation>記録せずに書き込む</translation>
    </message>
    <message>
        <source>changed: %1</source>
        <translation>変更：%1</translation>
    </message>
    <message>
        <source>en</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>first record</source>
        <translation>最初の記録</translation>
    </message>
    <message>
        <source>read (%1)</source>
        <translation>読み取り（%1）</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>変更なし</translation>
    </message>
    <message>
        <source>write (%1)</source>
        <translation>書き込み（%1）</translation>
    </message>
    <message numerus="yes">
        <source>%n entries in the site journal, newest first.</source>
        <translation>
            <numerusform>現場の日誌に %n 件、新しい順。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n readers read: %1 changed since the journal&apos;s last record, %2 failed.</source>
        <translation>
            <numerusform>%n 台のデバイスを読み取りました：日誌の最後の記録以降に変更 %1 台、失敗 %2 台。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Reading %n readers…</source>
        <translation>
            <numerusform>%n 台のデバイスを読み取り中…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The handover document of %n readers is saved in %1.</source>
        <translation>
            <numerusform>%n 台のデバイスの引き渡し文書を %1 に保存しました。</numerusform>
        </translation>
    </message>
    <message>
        <source>apply</source>
        <translation>適用</translation>
    </message>
    <message>
        <source>backup</source>
        <translation>バックアップ</translation>
    </message>
    <message>
        <source>changed</source>
        <translation>変更あり</translation>
    </message>
    <message>
        <source>check for changes</source>
        <translation>変更の確認</translation>
    </message>
    <message>
        <source>pending</source>
        <translation>未完了</translation>
    </message>
    <message>
        <source>restore</source>
        <translation>復元</translation>
    </message>
    <message>
        <source>set</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>written</source>
        <translation>書き込み済み</translation>
    </message>
</context>
<context>
    <name>Widget</name>
    <message>
        <source>Orvanta Tavrin</source>
        <translation>Orvanta Tavrin デバイス設定ツール</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>V1.0</source>
        <translation>V1.0</translation>
    </message>
    <message>
        <source>support: support@orvanta.example</source>
        <translation>サポート：support@orvanta.example</translation>
    </message>
    <message>
        <source>Test device</source>
        <translation>試験装置</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>クリア</translation>
    </message>
    <message>
        <source>type</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>port</source>
        <translation>ポート</translation>
    </message>
    <message>
        <source>80</source>
        <translation>80</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID番号</translation>
    </message>
    <message>
        <source>Machine</source>
        <translation>機器番号</translation>
    </message>
    <message>
        <source>SN</source>
        <translation>シリアル番号</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状態</translation>
    </message>
    <message>
        <source>InOut</source>
        <translation>入退場</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>日時</translation>
    </message>
    <message>
        <source>Search device</source>
        <translation>デバイス検索</translation>
    </message>
    <message>
        <source>Get parameter</source>
        <translation>パラメーター取得</translation>
    </message>
    <message>
        <source>Network parameter</source>
        <translation>ネットワークパラメーター</translation>
    </message>
    <message>
        <source>Format parameter</source>
        <translation>形式パラメーター</translation>
    </message>
    <message>
        <source>External parameter</source>
        <translation>拡張パラメーター</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>IP address</source>
        <translation>IPアドレス</translation>
    </message>
    <message>
        <source>192.168.1.99</source>
        <translation>192.168.1.99</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>自動IP</translation>
    </message>
    <message>
        <source>Netmask</source>
        <translation>サブネットマスク</translation>
    </message>
    <message>
        <source>255.255.255.0</source>
        <translation>255.255.255.0</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>サーバーアドレス</translation>
    </message>
    <message>
        <source>192.168.1.10</source>
        <translation>192.168.1.10</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>ゲートウェイ</translation>
    </message>
    <message>
        <source>192.168.1.1</source>
        <translation>192.168.1.1</translation>
    </message>
    <message>
        <source>Server Port</source>
        <translation>サーバーポート</translation>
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
        <translation>HTTPサーバー言語</translation>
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
        <translation>出力種類</translation>
    </message>
    <message>
        <source>Card Input format</source>
        <translation>カード入力形式</translation>
    </message>
    <message>
        <source>last add Enter</source>
        <translation>末尾にEnterを追加</translation>
    </message>
    <message>
        <source>last add new line</source>
        <translation>末尾に改行を追加</translation>
    </message>
    <message>
        <source>Baudrate</source>
        <translation>ボーレート</translation>
    </message>
    <message>
        <source>Data bits</source>
        <translation>データビット</translation>
    </message>
    <message>
        <source>Stop bits</source>
        <translation>ストップビット</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>パリティ</translation>
    </message>
    <message>
        <source>Tavrin Output format</source>
        <translation>Tavrin出力形式</translation>
    </message>
    <message>
        <source>Tavrin Prefix/Suffix Type</source>
        <translation>Tavrinプレフィックス/サフィックス種類</translation>
    </message>
    <message>
        <source>Tavrin Output Prefix</source>
        <translation>Tavrin出力プレフィックス</translation>
    </message>
    <message>
        <source>Tavrin Output Suffix</source>
        <translation>Tavrin出力サフィックス</translation>
    </message>
    <message>
        <source>Card Output format</source>
        <translation>カード出力形式</translation>
    </message>
    <message>
        <source>Card Prefix/Suffix Type</source>
        <translation>カードプレフィックス/サフィックス種類</translation>
    </message>
    <message>
        <source>Card Output Prefix</source>
        <translation>カード出力プレフィックス</translation>
    </message>
    <message>
        <source>Card Output Suffix</source>
        <translation>カード出力サフィックス</translation>
    </message>
    <message>
        <source>Low Pulse</source>
        <translation>ローパルス幅</translation>
    </message>
    <message>
        <source>400</source>
        <translation>400</translation>
    </message>
    <message>
        <source>High Pulse</source>
        <translation>ハイパルス幅</translation>
    </message>
    <message>
        <source>2000</source>
        <translation>2000</translation>
    </message>
    <message>
        <source>Restart interval</source>
        <translation>再起動間隔</translation>
    </message>
    <message>
        <source>Work mode</source>
        <translation>動作モード</translation>
    </message>
    <message>
        <source>Buzzer</source>
        <translation>ブザー</translation>
    </message>
    <message>
        <source>Scan code fill light</source>
        <translation>スキャン補助ライト</translation>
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
        <translation>固定IP</translation>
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
        <translation>USB仮想キーボード</translation>
    </message>
    <message>
        <source>USB virtual serial port</source>
        <translation>USB仮想シリアルポート</translation>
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
        <translation>アクセス制御出力</translation>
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
        <translation>偶数</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>奇数</translation>
    </message>
    <message>
        <source>None</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>スペース</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>マーク</translation>
    </message>
    <message>
        <source>Decimal</source>
        <translation>10進数</translation>
    </message>
    <message>
        <source>HEX</source>
        <translation>HEX</translation>
    </message>
    <message>
        <source>Decimal Reverse</source>
        <translation>10進数（逆順）</translation>
    </message>
    <message>
        <source>HEX Reverse</source>
        <translation>HEX（逆順）</translation>
    </message>
    <message>
        <source>ASCII</source>
        <translation>ASCII</translation>
    </message>
    <message>
        <source>No</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>12Hours</source>
        <translation>12時間</translation>
    </message>
    <message>
        <source>24Hours</source>
        <translation>24時間</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>通常</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>シングル</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>間隔</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>On</source>
        <translation>オン</translation>
    </message>
    <message>
        <source>%1 Please select device!</source>
        <translation>%1 デバイスを選択してください。</translation>
    </message>
    <message>
        <source>%1 Two readers hold one address: %2. Nothing was sent; unplug one, give the other a new address, then plug the first back in.</source>
        <translation>%1 2台のデバイスが同じアドレスを使っています：%2。何も送信していません。1台を外し、もう1台に新しいアドレスを設定してから、外した方を接続し直してください。</translation>
    </message>
    <message>
        <source>%1 get parameter</source>
        <translation>%1 パラメーター取得</translation>
    </message>
    <message>
        <source>%1 get parameter success!</source>
        <translation>%1 パラメーター取得成功。</translation>
    </message>
    <message>
        <source>%1 set network</source>
        <translation>%1 ネットワーク設定</translation>
    </message>
    <message>
        <source>%1 set network parameter success!</source>
        <translation>%1 ネットワークパラメーター設定成功。</translation>
    </message>
    <message>
        <source>%1 set format</source>
        <translation>%1 形式設定</translation>
    </message>
    <message>
        <source>%1 set format parameter success!</source>
        <translation>%1 形式パラメーター設定成功。</translation>
    </message>
    <message>
        <source>%1 set exteral parameter</source>
        <translation>%1 拡張パラメーター設定</translation>
    </message>
    <message>
        <source>%1 set exteral parameter success!</source>
        <translation>%1 拡張パラメーター設定成功。</translation>
    </message>
    <message>
        <source>%1 new device %2</source>
        <translation>%1 新しいデバイス %2</translation>
    </message>
    <message>
        <source>%1 device %2</source>
        <translation>%1 デバイス %2</translation>
    </message>
    <message>
        <source>port must less then %1</source>
        <translation>ポート番号は%1以下にしてください。</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Fail</source>
        <translation>失敗</translation>
    </message>
    <message>
        <source>In</source>
        <translation>入場</translation>
    </message>
    <message>
        <source>Out</source>
        <translation>退場</translation>
    </message>
    <message>
        <source>%1 %2 is not valid, nothing of this group was sent!</source>
        <translation>%1 %2 が無効です。このグループは送信されませんでした。</translation>
    </message>
    <message>
        <source>%1 port %2 could not be opened: %3</source>
        <translation>%1 ポート%2を開けません：%3</translation>
    </message>
    <message>
        <source>%1 UDP port 24582 could not be bound: %2. Close the other copy of this program or the program that holds the port, then press Search device again.</source>
        <translation>%1 UDPポート24582をバインドできません：%2。すでに起動している本プログラム、またはこのポートを使っているプログラムを閉じてから、もう一度「デバイス検索」を押してください。</translation>
    </message>
    <message>
        <source>%1 No reader answered the search within 2 s.</source>
        <translation>%1 2秒以内に検索に応答したデバイスはありません。</translation>
    </message>
    <message>
        <source>%1 %2 did not answer within 2 s.</source>
        <translation>%1 %2 は2秒以内に応答しませんでした。</translation>
    </message>
    <message>
        <source>Check the cable, that this computer and the readers are on the same network, that the firewall lets UDP ports 24582 and 24680 through, and that no other program uses UDP port 24582.</source>
        <translation>ケーブル、このコンピューターとデバイスが同じネットワークにあること、ファイアウォールがUDPポート24582と24680を通すこと、ほかのプログラムがUDPポート24582を使っていないことを確認してください。</translation>
    </message>
    <message>
        <source>%1 The reader now has the address %2; later requests go there.</source>
        <translation>%1 デバイスの新しいアドレスは %2 です。以降の要求はこのアドレスに送ります。</translation>
    </message>
    <message>
        <source>port must be a whole number from 1 to %1</source>
        <translation>ポート番号は1から%1までの整数にしてください。</translation>
    </message>
    <message>
        <source>Save log…</source>
        <translation>ログを保存…</translation>
    </message>
    <message>
        <source>%1 the log could not be saved: %2</source>
        <translation>%1 ログを保存できません：%2</translation>
    </message>
    <message>
        <source>Open</source>
        <comment>test server</comment>
        <translation>開く</translation>
    </message>
    <message>
        <source>Close</source>
        <comment>test server</comment>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Close</source>
        <comment>fill light</comment>
        <translation>オフ</translation>
    </message>
    <message>
        <source>Open</source>
        <comment>fill light</comment>
        <translation>オン</translation>
    </message>
    <message numerus="yes">
        <source>%1 %n search replies were ignored: no search of this window asked for them</source>
        <translation>
            <numerusform>%1 %n 件の検索応答を無視しました：このウィンドウの検索に対する応答ではありません</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 the list holds %n readers; further readers are not listed</source>
        <translation>
            <numerusform>%1 リストには %n 台のデバイスがあります。これ以上のデバイスは表示されません</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 Warning: the values of %2 were read more than a minute ago; another tool may have changed them since. Get parameter reads them again.</source>
        <translation>%1 警告：%2 の値は1分以上前に読み取られたものです。その後ほかのツールで変更された可能性があります。「パラメーター取得」で読み直せます。</translation>
    </message>
    <message>
        <source>%1 Warning: %2 had changed since it was read, and the Set wrote the form&apos;s values over it</source>
        <translation>%1 警告：%2 は読み取り後に変更されていましたが、この設定でフォームの値で上書きしました</translation>
    </message>
    <message>
        <source>%1 connection from %2 closed by a newer one, a report may have been lost</source>
        <translation>%1 %2 からの接続が新しい接続により閉じられました。通知が失われた可能性があります</translation>
    </message>
    <message>
        <source>%1 Nothing was sent: the site journal cannot be written.</source>
        <translation>%1 何も送信していません：現場の日誌に書き込めません。</translation>
    </message>
    <message>
        <source>%1 The outcome of the Set was not recorded in the site journal: %2</source>
        <translation>%1 設定の結果を現場の日誌に記録できませんでした：%2</translation>
    </message>
</context>
</TS>
