<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar_SA" sourcelanguage="en_US">
<context>
    <name>SiteAssignDialog</name>
    <message>
        <source>Assign addresses</source>
        <translation>تعيين العناوين</translation>
    </message>
    <message>
        <source>Start address:</source>
        <translation>عنوان البداية:</translation>
    </message>
    <message>
        <source>Netmask:</source>
        <translation>قناع الشبكة:</translation>
    </message>
    <message>
        <source>Gateway:</source>
        <translation>البوابة:</translation>
    </message>
    <message>
        <source>Plan</source>
        <translation>إعداد الخطة</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>SiteAssignPlanDialog</name>
    <message>
        <source>Addresses to assign</source>
        <translation>العناوين المطلوب تعيينها</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>العنوان</translation>
    </message>
    <message>
        <source>New address</source>
        <translation>العنوان الجديد</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>إرسال</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>SiteListenDialog</name>
    <message>
        <source>Listen for reports</source>
        <translation>الاستماع للتقارير</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>النوع:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>المنفذ:</translation>
    </message>
    <message>
        <source>Point the readers&apos; server address at this computer and this port; each report is answered as the test tab does.</source>
        <translation>وجّه عنوان خادم الأجهزة إلى هذا الحاسوب وهذا المنفذ؛ يُرد على كل تقرير كما في علامة تبويب الاختبار.</translation>
    </message>
    <message>
        <source>Listen</source>
        <translation>استماع</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>SitePreviewDialog</name>
    <message>
        <source>Changes to send</source>
        <translation>التغييرات المراد إرسالها</translation>
    </message>
    <message>
        <source>Every field of the chosen groups that differs on a reader:</source>
        <translation>كل حقول المجموعات المختارة التي تختلف في أحد الأجهزة:</translation>
    </message>
    <message>
        <source>The fields edited since the form was last filled, where they differ on a reader:</source>
        <translation>الحقول المعدّلة منذ آخر ملء للنموذج، حيث تختلف في أحد الأجهزة:</translation>
    </message>
    <message>
        <source>Warning: the setting form was never filled from a reader or a file. Its values are the start-up ones and what was typed since.</source>
        <translation>تحذير: لم يُملأ نموذج الإعداد قط من جهاز أو من ملف. قيمه هي قيم بدء التشغيل وما كُتب بعدها.</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>إرسال</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>SiteRangesDialog</name>
    <message>
        <source>Search ranges</source>
        <translation>نطاقات البحث</translation>
    </message>
    <message>
        <source>Address ranges searched one by one besides the local networks
(for example 192.0.2.0/24, 198.51.100.7), separated by commas:</source>
        <translation>نطاقات العناوين التي يتم البحث فيها واحدًا تلو الآخر إلى جانب الشبكات المحلية
(مثل 192.0.2.0/24, 198.51.100.7)، مفصولة بفواصل:</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>SiteRestoreDialog</name>
    <message>
        <source>Restore a backup</source>
        <translation>استعادة نسخة احتياطية</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>استعادة</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>SiteTab</name>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>العنوان</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>الوضع</translation>
    </message>
    <message>
        <source>Netmask</source>
        <translation>قناع الشبكة</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>البوابة</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>الخادم</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>المنفذ</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>البرنامج الثابت</translation>
    </message>
    <message>
        <source>Seen</source>
        <translation>آخر ظهور</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>النتيجة</translation>
    </message>
    <message>
        <source>verified</source>
        <translation>تم التحقق</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>تلقائي</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>ثابت</translation>
    </message>
    <message>
        <source>Address %1 is also held by %2</source>
        <translation>العنوان %1 يستخدمه أيضًا %2</translation>
    </message>
    <message>
        <source>Name %1 is also used by the reader at %2</source>
        <translation>الاسم %1 يستخدمه أيضًا الجهاز في %2</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>الموقع</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>تحديث</translation>
    </message>
    <message>
        <source>Also search range…</source>
        <translation>نطاق بحث إضافي…</translation>
    </message>
    <message>
        <source>Check all</source>
        <translation>علّم الكل</translation>
    </message>
    <message>
        <source>Check none</source>
        <translation>أزل العلامات كلها</translation>
    </message>
    <message>
        <source>Filter:</source>
        <translation>تصفية:</translation>
    </message>
    <message>
        <source>Export CSV…</source>
        <translation>تصدير CSV…</translation>
    </message>
    <message>
        <source>Groups to apply:</source>
        <translation>المجموعات المطلوب تطبيقها:</translation>
    </message>
    <message>
        <source>Network (without address)</source>
        <translation>الشبكة (بدون العنوان)</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>التنسيق</translation>
    </message>
    <message>
        <source>External</source>
        <translation>المعلمات الإضافية</translation>
    </message>
    <message>
        <source>Apply to checked</source>
        <translation>تطبيق على الأجهزة المعلَّمة</translation>
    </message>
    <message>
        <source>Assign addresses…</source>
        <translation>تعيين العناوين…</translation>
    </message>
    <message>
        <source>Restore…</source>
        <translation>استعادة…</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>any column</source>
        <translation>أي عمود</translation>
    </message>
    <message>
        <source>Search ranges: %1</source>
        <translation>نطاقات البحث: %1</translation>
    </message>
    <message>
        <source>Netmask %1, gateway %2. Each reader is verified at its new address.</source>
        <translation>قناع الشبكة %1، البوابة %2. يتم التحقق من كل جهاز على عنوانه الجديد.</translation>
    </message>
    <message>
        <source>Choose a folder for the backups</source>
        <translation>اختر مجلدًا للنسخ الاحتياطية</translation>
    </message>
    <message>
        <source>Select the reader to restore onto.</source>
        <translation>اختر الجهاز المراد الاستعادة إليه.</translation>
    </message>
    <message>
        <source>Choose a backup file</source>
        <translation>اختر ملف نسخة احتياطية</translation>
    </message>
    <message>
        <source>Block files (*.block);;All files (*)</source>
        <translation>ملفات الكتل (*.block);;كل الملفات (*)</translation>
    </message>
    <message>
        <source>Restore %1 onto %2 (%3)?</source>
        <translation>استعادة %1 إلى %2 (%3)؟</translation>
    </message>
    <message>
        <source>Save the table</source>
        <translation>حفظ الجدول</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>ملفات CSV (*.csv)</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>تعذرت كتابة %1: %2</translation>
    </message>
    <message>
        <source>The table is saved in %1.</source>
        <translation>تم حفظ الجدول في %1.</translation>
    </message>
    <message>
        <source>The search range %1 is not valid: %2</source>
        <translation>نطاق البحث %1 غير صالح: %2</translation>
    </message>
    <message>
        <source>The socket for the readers could not be opened: %1</source>
        <translation>تعذر فتح المقبس الخاص بالأجهزة: %1</translation>
    </message>
    <message>
        <source>Another run is going on; wait for it or press Stop.</source>
        <translation>هناك عملية أخرى جارية؛ انتظرها أو اضغط إيقاف.</translation>
    </message>
    <message>
        <source>The search could not start: %1</source>
        <translation>تعذر بدء البحث: %1</translation>
    </message>
    <message>
        <source>Searching for readers…</source>
        <translation>جارٍ البحث عن الأجهزة…</translation>
    </message>
    <message>
        <source>Check at least one reader.</source>
        <translation>علّم جهازًا واحدًا على الأقل.</translation>
    </message>
    <message>
        <source>Choose at least one group to apply.</source>
        <translation>اختر مجموعة واحدة على الأقل لتطبيقها.</translation>
    </message>
    <message>
        <source>%1 is not valid in the setting form; nothing was sent.</source>
        <translation>قيمة %1 غير صالحة في نموذج الضبط؛ لم يتم إرسال أي شيء.</translation>
    </message>
    <message>
        <source>The setting form holds a value no reader takes: %1</source>
        <translation>يحتوي نموذج الضبط على قيمة لا يقبلها أي جهاز: %1</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>في الانتظار</translation>
    </message>
    <message>
        <source>writing</source>
        <translation>جارٍ الكتابة</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>تم الإيقاف</translation>
    </message>
    <message>
        <source>not verified</source>
        <translation>لم يتم التحقق</translation>
    </message>
    <message>
        <source>no reply</source>
        <translation>لا يوجد رد</translation>
    </message>
    <message>
        <source>bad value</source>
        <translation>قيمة غير صالحة</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>تعذر إنشاء المجلد %1.</translation>
    </message>
    <message>
        <source>reading</source>
        <translation>جارٍ القراءة</translation>
    </message>
    <message>
        <source>not saved</source>
        <translation>لم يتم الحفظ</translation>
    </message>
    <message>
        <source>saved</source>
        <translation>تم الحفظ</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>تعذرت قراءة %1: %2</translation>
    </message>
    <message>
        <source>%1 is in the setting form.</source>
        <translation>تم تحميل %1 في نموذج الضبط.</translation>
    </message>
    <message>
        <source>%1 is not an address.</source>
        <translation>%1 ليس عنوانًا.</translation>
    </message>
    <message>
        <source>Load into form…</source>
        <translation>تحميل في نموذج الضبط…</translation>
    </message>
    <message numerus="yes">
        <source>Searching for readers… %n answered</source>
        <translation>
            <numerusform>جارٍ البحث عن الأجهزة… الأجهزة التي أجابت: %n</numerusform>
            <numerusform>جارٍ البحث عن الأجهزة… الأجهزة التي أجابت: %n</numerusform>
            <numerusform>جارٍ البحث عن الأجهزة… الأجهزة التي أجابت: %n</numerusform>
            <numerusform>جارٍ البحث عن الأجهزة… الأجهزة التي أجابت: %n</numerusform>
            <numerusform>جارٍ البحث عن الأجهزة… الأجهزة التي أجابت: %n</numerusform>
            <numerusform>جارٍ البحث عن الأجهزة… الأجهزة التي أجابت: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n readers listed, %1 answered this refresh.</source>
        <translation>
            <numerusform>الأجهزة المدرجة: %n، والتي أجابت في هذا التحديث: %1.</numerusform>
            <numerusform>الأجهزة المدرجة: %n، والتي أجابت في هذا التحديث: %1.</numerusform>
            <numerusform>الأجهزة المدرجة: %n، والتي أجابت في هذا التحديث: %1.</numerusform>
            <numerusform>الأجهزة المدرجة: %n، والتي أجابت في هذا التحديث: %1.</numerusform>
            <numerusform>الأجهزة المدرجة: %n، والتي أجابت في هذا التحديث: %1.</numerusform>
            <numerusform>الأجهزة المدرجة: %n، والتي أجابت في هذا التحديث: %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Writing to %n readers…</source>
        <translation>
            <numerusform>جارٍ الكتابة إلى الأجهزة، عددها: %n…</numerusform>
            <numerusform>جارٍ الكتابة إلى الأجهزة، عددها: %n…</numerusform>
            <numerusform>جارٍ الكتابة إلى الأجهزة، عددها: %n…</numerusform>
            <numerusform>جارٍ الكتابة إلى الأجهزة، عددها: %n…</numerusform>
            <numerusform>جارٍ الكتابة إلى الأجهزة، عددها: %n…</numerusform>
            <numerusform>جارٍ الكتابة إلى الأجهزة، عددها: %n…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n readers verified, %2 failed.</source>
        <translation>
            <numerusform>الأجهزة التي تم التحقق منها: %1 من %n، والتي فشلت: %2.</numerusform>
            <numerusform>الأجهزة التي تم التحقق منها: %1 من %n، والتي فشلت: %2.</numerusform>
            <numerusform>الأجهزة التي تم التحقق منها: %1 من %n، والتي فشلت: %2.</numerusform>
            <numerusform>الأجهزة التي تم التحقق منها: %1 من %n، والتي فشلت: %2.</numerusform>
            <numerusform>الأجهزة التي تم التحقق منها: %1 من %n، والتي فشلت: %2.</numerusform>
            <numerusform>الأجهزة التي تم التحقق منها: %1 من %n، والتي فشلت: %2.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Saving %n backups…</source>
        <translation>
            <numerusform>جارٍ حفظ النسخ الاحتياطية، عددها: %n…</numerusform>
            <numerusform>جارٍ حفظ النسخ الاحتياطية، عددها: %n…</numerusform>
            <numerusform>جارٍ حفظ النسخ الاحتياطية، عددها: %n…</numerusform>
            <numerusform>جارٍ حفظ النسخ الاحتياطية، عددها: %n…</numerusform>
            <numerusform>جارٍ حفظ النسخ الاحتياطية، عددها: %n…</numerusform>
            <numerusform>جارٍ حفظ النسخ الاحتياطية، عددها: %n…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n backups saved in %1, %2 failed.</source>
        <translation>
            <numerusform>النسخ الاحتياطية المحفوظة في %1: %n، والتي فشلت: %2.</numerusform>
            <numerusform>النسخ الاحتياطية المحفوظة في %1: %n، والتي فشلت: %2.</numerusform>
            <numerusform>النسخ الاحتياطية المحفوظة في %1: %n، والتي فشلت: %2.</numerusform>
            <numerusform>النسخ الاحتياطية المحفوظة في %1: %n، والتي فشلت: %2.</numerusform>
            <numerusform>النسخ الاحتياطية المحفوظة في %1: %n، والتي فشلت: %2.</numerusform>
            <numerusform>النسخ الاحتياطية المحفوظة في %1: %n، والتي فشلت: %2.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Not enough free addresses from %1 in its network: %n readers, %2 addresses.</source>
        <translation>
            <numerusform>لا توجد عناوين حرة كافية بدءًا من %1 في شبكته: الأجهزة: %n، العناوين: %2.</numerusform>
            <numerusform>لا توجد عناوين حرة كافية بدءًا من %1 في شبكته: الأجهزة: %n، العناوين: %2.</numerusform>
            <numerusform>لا توجد عناوين حرة كافية بدءًا من %1 في شبكته: الأجهزة: %n، العناوين: %2.</numerusform>
            <numerusform>لا توجد عناوين حرة كافية بدءًا من %1 في شبكته: الأجهزة: %n، العناوين: %2.</numerusform>
            <numerusform>لا توجد عناوين حرة كافية بدءًا من %1 في شبكته: الأجهزة: %n، العناوين: %2.</numerusform>
            <numerusform>لا توجد عناوين حرة كافية بدءًا من %1 في شبكته: الأجهزة: %n، العناوين: %2.</numerusform>
        </translation>
    </message>
    <message>
        <source>Backups exist already</source>
        <translation>النسخ الاحتياطية موجودة بالفعل</translation>
    </message>
    <message>
        <source>Replace all</source>
        <translation>استبدال الكل</translation>
    </message>
    <message>
        <source>Keep both</source>
        <translation>الاحتفاظ بالاثنين</translation>
    </message>
    <message>
        <source>Keep both names the new backups with the time of this run.</source>
        <translation>يسمّي «الاحتفاظ بالاثنين» النسخ الاحتياطية الجديدة بوقت هذا التشغيل.</translation>
    </message>
    <message>
        <source>The table holds %1 readers, its most; further readers are counted, not listed.</source>
        <translation>يضم الجدول %1 من الأجهزة، وهو حده الأقصى؛ الأجهزة الأخرى تُعدّ ولا تُدرج.</translation>
    </message>
    <message>
        <source>%1 readers listed, the table&apos;s most; %2 further readers answered and are not listed.</source>
        <translation>تم إدراج %1 من الأجهزة، وهو الحد الأقصى للجدول؛ أجاب %2 من الأجهزة الأخرى ولم تُدرج.</translation>
    </message>
    <message>
        <source>exists</source>
        <translation>موجود</translation>
    </message>
    <message>
        <source>Also restore the network group: the reader moves to %1 (and takes the file&apos;s netmask, gateway, DNS, server)</source>
        <translation>استعادة مجموعة الشبكة أيضًا: ينتقل الجهاز إلى %1 (ويأخذ قناع الشبكة والبوابة وDNS والخادم من الملف)</translation>
    </message>
    <message>
        <source>Move it</source>
        <translation>انقله</translation>
    </message>
    <message>
        <source>This reader did not answer the last refresh; another reader may hold its address now. Refresh, and write or back it up once it answers again.</source>
        <translation>لم يستجب هذا الجهاز في آخر تحديث؛ قد يشغل جهاز آخر عنوانه الآن. حدّث القائمة، ثم اكتب إليه أو انسخه احتياطيًا عندما يستجيب مجددًا.</translation>
    </message>
    <message>
        <source>Another row holds this name or this address too, so which reader answers is chance. Give each reader a name and an address of its own, then refresh.</source>
        <translation>صف آخر يحمل هذا الاسم أو هذا العنوان أيضًا، فأيّ جهاز يجيب أمر عشوائي. امنح كل جهاز اسمًا وعنوانًا خاصين به، ثم حدّث القائمة.</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>مرفوض</translation>
    </message>
    <message>
        <source>partial</source>
        <translation>جزئي</translation>
    </message>
    <message>
        <source>%1 would move to %2, on a network this computer has no address on: it could not reach the reader there or verify it. Move it all the same?</source>
        <translation>سينتقل %1 إلى %2، على شبكة ليس لهذا الحاسوب عنوان فيها: لن يمكنه الوصول إلى الجهاز هناك ولا التحقق منه. هل تنقله رغم ذلك؟</translation>
    </message>
    <message>
        <source>The addresses are on no network of this computer; nothing was sent.</source>
        <translation>العناوين ليست على أي شبكة لهذا الحاسوب؛ لم يُرسل شيء.</translation>
    </message>
    <message>
        <source>verified, with warnings</source>
        <translation>تم التحقق، مع تحذيرات</translation>
    </message>
    <message>
        <source>%1 is on no network of this computer; nothing was sent.</source>
        <translation>%1 ليس على أي شبكة لهذا الحاسوب؛ لم يُرسل شيء.</translation>
    </message>
    <message>
        <source>The plan cannot work: %1</source>
        <translation>لا يمكن تنفيذ الخطة: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n checked</source>
        <translation>
            <numerusform>المعلَّمة: %n</numerusform>
            <numerusform>المعلَّمة: %n</numerusform>
            <numerusform>المعلَّمة: %n</numerusform>
            <numerusform>المعلَّمة: %n</numerusform>
            <numerusform>المعلَّمة: %n</numerusform>
            <numerusform>المعلَّمة: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n checked, %1 of them hidden by the filter and left out</source>
        <translation>
            <numerusform>المعلَّمة: %n، منها %1 يخفيها المرشّح فلا تُشمل</numerusform>
            <numerusform>المعلَّمة: %n، منها %1 يخفيها المرشّح فلا تُشمل</numerusform>
            <numerusform>المعلَّمة: %n، منها %1 يخفيها المرشّح فلا تُشمل</numerusform>
            <numerusform>المعلَّمة: %n، منها %1 يخفيها المرشّح فلا تُشمل</numerusform>
            <numerusform>المعلَّمة: %n، منها %1 يخفيها المرشّح فلا تُشمل</numerusform>
            <numerusform>المعلَّمة: %n، منها %1 يخفيها المرشّح فلا تُشمل</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 (%2): %3</source>
        <translation>%1 ‏(%2)‏: %3</translation>
    </message>
    <message>
        <source>Whole groups</source>
        <translation>المجموعات كاملة</translation>
    </message>
    <message>
        <source>Send every field of the chosen groups, not only those edited since the form was last filled</source>
        <translation>إرسال كل حقول المجموعات المختارة، لا الحقول المعدّلة منذ آخر ملء للنموذج فقط</translation>
    </message>
    <message numerus="yes">
        <source>Reading %n readers to show what would change…</source>
        <translation>
            <numerusform>جارٍ قراءة الأجهزة لعرض ما سيتغيّر، عددها: %n…</numerusform>
            <numerusform>جارٍ قراءة الأجهزة لعرض ما سيتغيّر، عددها: %n…</numerusform>
            <numerusform>جارٍ قراءة الأجهزة لعرض ما سيتغيّر، عددها: %n…</numerusform>
            <numerusform>جارٍ قراءة الأجهزة لعرض ما سيتغيّر، عددها: %n…</numerusform>
            <numerusform>جارٍ قراءة الأجهزة لعرض ما سيتغيّر، عددها: %n…</numerusform>
            <numerusform>جارٍ قراءة الأجهزة لعرض ما سيتغيّر، عددها: %n…</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 ‏(%2)‏</translation>
    </message>
    <message>
        <source>%1: ✗ %2, nothing is sent</source>
        <translation>%1: ✗ %2، لا يُرسل شيء</translation>
    </message>
    <message>
        <source>%1: no change</source>
        <translation>%1: لا تغيير</translation>
    </message>
    <message>
        <source>%1: changes: %2</source>
        <translation>%1: التغييرات: %2</translation>
    </message>
    <message>
        <source>Stopped; nothing was sent.</source>
        <translation>توقّف، ولم يُرسل شيء.</translation>
    </message>
    <message>
        <source>Nothing was sent.</source>
        <translation>لم يُرسل شيء.</translation>
    </message>
    <message>
        <source>No checked reader needs a change; nothing was sent.</source>
        <translation>لا تحتاج الأجهزة المعلَّمة إلى تغيير، ولم يُرسل شيء.</translation>
    </message>
    <message>
        <source>no change needed</source>
        <translation>لا حاجة إلى تغيير</translation>
    </message>
    <message>
        <source>No field of the chosen groups was edited since the form was filled; nothing to send. Tick &quot;Whole groups&quot; to send them all.</source>
        <translation>لم يُعدّل أي حقل من المجموعات المختارة منذ ملء النموذج؛ لا شيء للإرسال. حدّد «المجموعات كاملة» لإرسالها كلها.</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>التقارير</translation>
    </message>
    <message>
        <source>Last report</source>
        <translation>آخر تقرير</translation>
    </message>
    <message>
        <source>unknown sender</source>
        <translation>مرسل غير معروف</translation>
    </message>
    <message>
        <source>unknown sender, SN %1</source>
        <translation>مرسل غير معروف، SN %1</translation>
    </message>
    <message>
        <source>Listen for reports…</source>
        <translation>الاستماع للتقارير…</translation>
    </message>
    <message>
        <source>Stop listening</source>
        <translation>إيقاف الاستماع</translation>
    </message>
    <message>
        <source>Not reported yet</source>
        <translation>لم يُبلِّغ بعد</translation>
    </message>
    <message>
        <source>Listening on %1 port %2</source>
        <translation>الاستماع على المنفذ %2 (%1)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Back up checked…</source>
        <translation>نسخ احتياطي للأجهزة المعلَّمة…</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n readers reported</source>
        <translation>
            <numerusform>الأجهزة التي أبلَغت: %1 من %n</numerusform>
            <numerusform>الأجهزة التي أبلَغت: %1 من %n</numerusform>
            <numerusform>الأجهزة التي أبلَغت: %1 من %n</numerusform>
            <numerusform>الأجهزة التي أبلَغت: %1 من %n</numerusform>
            <numerusform>الأجهزة التي أبلَغت: %1 من %n</numerusform>
            <numerusform>الأجهزة التي أبلَغت: %1 من %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The table holds %1 rows, its most: %n reports from further senders counted, not listed.</source>
        <translation>
            <numerusform>يتسع الجدول لـ %1 صفًا على الأكثر: التقارير من مرسلين آخرين: %n، محسوبة وغير مدرجة.</numerusform>
            <numerusform>يتسع الجدول لـ %1 صفًا على الأكثر: التقارير من مرسلين آخرين: %n، محسوبة وغير مدرجة.</numerusform>
            <numerusform>يتسع الجدول لـ %1 صفًا على الأكثر: التقارير من مرسلين آخرين: %n، محسوبة وغير مدرجة.</numerusform>
            <numerusform>يتسع الجدول لـ %1 صفًا على الأكثر: التقارير من مرسلين آخرين: %n، محسوبة وغير مدرجة.</numerusform>
            <numerusform>يتسع الجدول لـ %1 صفًا على الأكثر: التقارير من مرسلين آخرين: %n، محسوبة وغير مدرجة.</numerusform>
            <numerusform>يتسع الجدول لـ %1 صفًا على الأكثر: التقارير من مرسلين آخرين: %n، محسوبة وغير مدرجة.</numerusform>
        </translation>
    </message>
    <message>
        <source>Backup files that exist already in %1: %2 of %3.</source>
        <translation>ملفات النسخ الاحتياطي الموجودة بالفعل في %1: %2 من %3.</translation>
    </message>
    <message numerus="yes">
        <source>%n readers would change; fields to send in all: %1. Confirm to send.</source>
        <translation>
            <numerusform>ستتغيّر الأجهزة، عددها: %n؛ الحقول المرسلة إجمالًا: %1. أكّد للإرسال.</numerusform>
            <numerusform>ستتغيّر الأجهزة، عددها: %n؛ الحقول المرسلة إجمالًا: %1. أكّد للإرسال.</numerusform>
            <numerusform>ستتغيّر الأجهزة، عددها: %n؛ الحقول المرسلة إجمالًا: %1. أكّد للإرسال.</numerusform>
            <numerusform>ستتغيّر الأجهزة، عددها: %n؛ الحقول المرسلة إجمالًا: %1. أكّد للإرسال.</numerusform>
            <numerusform>ستتغيّر الأجهزة، عددها: %n؛ الحقول المرسلة إجمالًا: %1. أكّد للإرسال.</numerusform>
            <numerusform>ستتغيّر الأجهزة، عددها: %n؛ الحقول المرسلة إجمالًا: %1. أكّد للإرسال.</numerusform>
        </translation>
    </message>
    <message>
        <source>on</source>
        <translation>مفعّل</translation>
    </message>
    <message>
        <source>off</source>
        <translation>معطّل</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>غير معروف</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>a value and its name</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1: wrote %2, reads %3</source>
        <translation>%1: كُتب %2، ويُقرأ %3</translation>
    </message>
    <message>
        <source>%1: wrote %2, reads %3 (sent unchanged in the same command)</source>
        <translation>%1: كُتب %2، ويُقرأ %3 (أُرسل دون تغيير في الأمر نفسه)</translation>
    </message>
    <message>
        <source>%1: its bytes read back other than sent</source>
        <translation>%1: البايتات المقروءة تختلف عن المُرسَلة</translation>
    </message>
    <message>
        <source>%1: its bytes read back other than sent (sent unchanged in the same command)</source>
        <translation>%1: البايتات المقروءة تختلف عن المُرسَلة (أُرسل دون تغيير في الأمر نفسه)</translation>
    </message>
    <message>
        <source>%1 changed although not written: %2 → %3</source>
        <translation>تغيّر %1 دون أن يُكتب: %2 ← %3</translation>
    </message>
    <message>
        <source>bytes %1 to %2 read back other than sent</source>
        <translation>البايتات من %1 إلى %2 المقروءة تختلف عن المُرسَلة</translation>
    </message>
    <message>
        <source>bytes %1 to %2 changed although not written</source>
        <translation>تغيّرت البايتات من %1 إلى %2 دون أن تُكتب</translation>
    </message>
    <message>
        <source>; </source>
        <translation>؛ </translation>
    </message>
    <message>
        <source>%1 exists already. Replace it?</source>
        <translation>%1 موجود بالفعل. هل تريد استبداله؟</translation>
    </message>
    <message>
        <source>By</source>
        <translation>بواسطة</translation>
    </message>
    <message>
        <source>Changed behind the tools</source>
        <translation>تغيّرت خارج الأدوات</translation>
    </message>
    <message>
        <source>Changed since %1 (%2, %3@%4):</source>
        <translation>تغيّر منذ %1 (%2، %3@%4):</translation>
    </message>
    <message>
        <source>Check for changes</source>
        <translation>فحص التغييرات</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>فشل</translation>
    </message>
    <message>
        <source>Fields</source>
        <translation>الحقول</translation>
    </message>
    <message>
        <source>Firmware versions</source>
        <translation>إصدارات البرنامج الثابت</translation>
    </message>
    <message>
        <source>First report</source>
        <translation>أول إشعار</translation>
    </message>
    <message>
        <source>Generated %1 from the journal %2</source>
        <translation>أُنشئ في %1 من السجل %2</translation>
    </message>
    <message>
        <source>Export report…</source>
        <translation>تصدير مستند التسليم…</translation>
    </message>
    <message>
        <source>History of %1</source>
        <translation>سجل %1</translation>
    </message>
    <message>
        <source>History…</source>
        <translation>السجل…</translation>
    </message>
    <message>
        <source>Journal of the period</source>
        <translation>سجل الفترة</translation>
    </message>
    <message>
        <source>Last verified write</source>
        <translation>آخر كتابة تم التحقق منها</translation>
    </message>
    <message>
        <source>Name the file .html or .pdf.</source>
        <translation>سمِّ الملف بامتداد .html أو .pdf.</translation>
    </message>
    <message>
        <source>Networks</source>
        <translation>الشبكات</translation>
    </message>
    <message>
        <source>No acceptance reports in this period.</source>
        <translation>لا توجد إشعارات قبول في هذه الفترة.</translation>
    </message>
    <message>
        <source>Nothing recorded in this period.</source>
        <translation>لا شيء مسجل في هذه الفترة.</translation>
    </message>
    <message>
        <source>Nothing was sent: the site journal cannot be written.</source>
        <translation>لم يُرسل شيء: لا يمكن الكتابة في سجل الموقع.</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>الإخراج</translation>
    </message>
    <message>
        <source>PDF document (*.pdf)</source>
        <translation>مستند PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Period: from %1</source>
        <translation>الفترة: من %1</translation>
    </message>
    <message>
        <source>Period: the whole journal</source>
        <translation>الفترة: السجل كله</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>الرسوم</translation>
    </message>
    <message>
        <source>Reader</source>
        <translation>الجهاز</translation>
    </message>
    <message>
        <source>Readers</source>
        <translation>الأجهزة</translation>
    </message>
    <message>
        <source>Readers per firmware version</source>
        <translation>الأجهزة حسب إصدار البرنامج الثابت</translation>
    </message>
    <message>
        <source>Readers per network</source>
        <translation>الأجهزة حسب الشبكة</translation>
    </message>
    <message>
        <source>Reads the checked readers and marks those changed since the site journal&apos;s last record of them</source>
        <translation>يقرأ الأجهزة المعلَّمة ويميّز ما تغيّر منها منذ آخر تسجيل لها في سجل الموقع</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>استبدال</translation>
    </message>
    <message>
        <source>Reports over time during acceptance</source>
        <translation>الإشعارات عبر الوقت أثناء القبول</translation>
    </message>
    <message>
        <source>Save the handover document</source>
        <translation>حفظ مستند التسليم</translation>
    </message>
    <message>
        <source>Save without recording</source>
        <translation>الحفظ دون تسجيل</translation>
    </message>
    <message>
        <source>Select the reader whose history to show.</source>
        <translation>اختر الجهاز الذي تريد عرض سجله.</translation>
    </message>
    <message>
        <source>Site handover</source>
        <translation>تسليم الموقع</translation>
    </message>
    <message>
        <source>Site journal</source>
        <translation>سجل الموقع</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>الملخص</translation>
    </message>
    <message>
        <source>The site journal cannot be read: %1</source>
        <translation>لا يمكن قراءة سجل الموقع: %1</translation>
    </message>
    <message>
        <source>The site journal cannot be written: %1. Save the backups without recording them?</source>
        <translation>لا يمكن الكتابة في سجل الموقع: %1. هل تحفظ النسخ الاحتياطية دون تسجيلها؟</translation>
    </message>
    <message>
        <source>The site journal cannot be written: %1. Write without recording it?</source>
        <translation>لا يمكن الكتابة في سجل الموقع: %1. هل تكتب دون تسجيل؟</translation>
    </message>
    <message>
        <source>The site journal holds nothing about this reader yet.</source>
        <translation>لا يحتوي سجل الموقع على شيء عن هذا الجهاز بعد.</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>الوقت</translation>
    </message>
    <message>
        <source>Time (UTC)</source>
        <translation>الوقت (UTC)</translation>
    </message>
    <message>
        <source>Verified</source>
        <translation>تم التحقق</translation>
    </message>
    <message>
        <source>Web page (*.html)</source>
        <translation>صفحة ويب (*.html)</translation>
    </message>
    <message>
        <source>What</source>
        <translation>ماذا</translation>
    </message>
    <message>
        <source>What the site journal holds about the highlighted reader</source>
        <translation>ما يحتويه سجل الموقع عن الجهاز المبرز</translation>
    </message>
    <message>
        <source>Write without recording</source>
        <translation>الكتابة دون تسجيل</translation>
    </message>
    <message>
        <source>changed: %1</source>
        <translation>تغيّر: %1</translation>
    </message>
    <message>
        <source>en</source>
        <translation>ar</translation>
    </message>
    <message>
        <source>first record</source>
        <translation>أول تسجيل</translation>
    </message>
    <message>
        <source>read (%1)</source>
        <translation>قراءة (%1)</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>لم يتغيّر</translation>
    </message>
    <message>
        <source>write (%1)</source>
        <translation>كتابة (%1)</translation>
    </message>
    <message numerus="yes">
        <source>%n entries in the site journal, newest first.</source>
        <translation>
            <numerusform>عدد السجلات في سجل الموقع: %n، الأحدث أولاً.</numerusform>
            <numerusform>عدد السجلات في سجل الموقع: %n، الأحدث أولاً.</numerusform>
            <numerusform>عدد السجلات في سجل الموقع: %n، الأحدث أولاً.</numerusform>
            <numerusform>عدد السجلات في سجل الموقع: %n، الأحدث أولاً.</numerusform>
            <numerusform>عدد السجلات في سجل الموقع: %n، الأحدث أولاً.</numerusform>
            <numerusform>عدد السجلات في سجل الموقع: %n، الأحدث أولاً.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n readers read: %1 changed since the journal&apos;s last record, %2 failed.</source>
        <translation>
            <numerusform>عدد الأجهزة المقروءة: %n؛ تغيّر منها منذ آخر تسجيل في السجل: %1، وفشل: %2.</numerusform>
            <numerusform>عدد الأجهزة المقروءة: %n؛ تغيّر منها منذ آخر تسجيل في السجل: %1، وفشل: %2.</numerusform>
            <numerusform>عدد الأجهزة المقروءة: %n؛ تغيّر منها منذ آخر تسجيل في السجل: %1، وفشل: %2.</numerusform>
            <numerusform>عدد الأجهزة المقروءة: %n؛ تغيّر منها منذ آخر تسجيل في السجل: %1، وفشل: %2.</numerusform>
            <numerusform>عدد الأجهزة المقروءة: %n؛ تغيّر منها منذ آخر تسجيل في السجل: %1، وفشل: %2.</numerusform>
            <numerusform>عدد الأجهزة المقروءة: %n؛ تغيّر منها منذ آخر تسجيل في السجل: %1، وفشل: %2.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Reading %n readers…</source>
        <translation>
            <numerusform>جارٍ قراءة الأجهزة، عددها: %n…</numerusform>
            <numerusform>جارٍ قراءة الأجهزة، عددها: %n…</numerusform>
            <numerusform>جارٍ قراءة الأجهزة، عددها: %n…</numerusform>
            <numerusform>جارٍ قراءة الأجهزة، عددها: %n…</numerusform>
            <numerusform>جارٍ قراءة الأجهزة، عددها: %n…</numerusform>
            <numerusform>جارٍ قراءة الأجهزة، عددها: %n…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The handover document of %n readers is saved in %1.</source>
        <translation>
            <numerusform>حُفظ مستند التسليم للأجهزة (عددها: %n) في %1.</numerusform>
            <numerusform>حُفظ مستند التسليم للأجهزة (عددها: %n) في %1.</numerusform>
            <numerusform>حُفظ مستند التسليم للأجهزة (عددها: %n) في %1.</numerusform>
            <numerusform>حُفظ مستند التسليم للأجهزة (عددها: %n) في %1.</numerusform>
            <numerusform>حُفظ مستند التسليم للأجهزة (عددها: %n) في %1.</numerusform>
            <numerusform>حُفظ مستند التسليم للأجهزة (عددها: %n) في %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>apply</source>
        <translation>تطبيق</translation>
    </message>
    <message>
        <source>backup</source>
        <translation>نسخ احتياطي</translation>
    </message>
    <message>
        <source>changed</source>
        <translation>تغيّر</translation>
    </message>
    <message>
        <source>check for changes</source>
        <translation>فحص التغييرات</translation>
    </message>
    <message>
        <source>pending</source>
        <translation>معلّق</translation>
    </message>
    <message>
        <source>restore</source>
        <translation>استعادة</translation>
    </message>
    <message>
        <source>set</source>
        <translation>ضبط</translation>
    </message>
    <message>
        <source>written</source>
        <translation>تمت الكتابة</translation>
    </message>
</context>
<context>
    <name>Widget</name>
    <message>
        <source>Orvanta Tavrin</source>
        <translation>Orvanta Tavrin - أداة إعداد الجهاز</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>لغة</translation>
    </message>
    <message>
        <source>V1.0</source>
        <translation>V1.0</translation>
    </message>
    <message>
        <source>support: support@orvanta.example</source>
        <translation>الدعم الفني: support@orvanta.example</translation>
    </message>
    <message>
        <source>Test device</source>
        <translation>جهاز اختبار</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>ضبط</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>مسح</translation>
    </message>
    <message>
        <source>type</source>
        <translation>النوع</translation>
    </message>
    <message>
        <source>port</source>
        <translation>المنفذ</translation>
    </message>
    <message>
        <source>80</source>
        <translation>80</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>المعرّف</translation>
    </message>
    <message>
        <source>Machine</source>
        <translation>رقم الجهاز</translation>
    </message>
    <message>
        <source>SN</source>
        <translation>الرقم التسلسلي</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>الحالة</translation>
    </message>
    <message>
        <source>InOut</source>
        <translation>دخول/خروج</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>الوقت</translation>
    </message>
    <message>
        <source>Search device</source>
        <translation>البحث عن الأجهزة</translation>
    </message>
    <message>
        <source>Get parameter</source>
        <translation>قراءة المعلمات</translation>
    </message>
    <message>
        <source>Network parameter</source>
        <translation>معلمات الشبكة</translation>
    </message>
    <message>
        <source>Format parameter</source>
        <translation>معلمات التنسيق</translation>
    </message>
    <message>
        <source>External parameter</source>
        <translation>المعلمات الإضافية</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>ضبط</translation>
    </message>
    <message>
        <source>IP address</source>
        <translation>عنوان IP</translation>
    </message>
    <message>
        <source>192.168.1.99</source>
        <translation>192.168.1.99</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>IP التلقائي</translation>
    </message>
    <message>
        <source>Netmask</source>
        <translation>قناع الشبكة</translation>
    </message>
    <message>
        <source>255.255.255.0</source>
        <translation>255.255.255.0</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>عنوان الخادم</translation>
    </message>
    <message>
        <source>192.168.1.10</source>
        <translation>192.168.1.10</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>البوابة</translation>
    </message>
    <message>
        <source>192.168.1.1</source>
        <translation>192.168.1.1</translation>
    </message>
    <message>
        <source>Server Port</source>
        <translation>منفذ الخادم</translation>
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
        <translation>لغة خادم HTTP</translation>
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
        <translation>نوع الإخراج</translation>
    </message>
    <message>
        <source>Card Input format</source>
        <translation>تنسيق إدخال البطاقة</translation>
    </message>
    <message>
        <source>last add Enter</source>
        <translation>إضافة Enter في النهاية</translation>
    </message>
    <message>
        <source>last add new line</source>
        <translation>إضافة سطر جديد في النهاية</translation>
    </message>
    <message>
        <source>Baudrate</source>
        <translation>معدل الباود</translation>
    </message>
    <message>
        <source>Data bits</source>
        <translation>بتات البيانات</translation>
    </message>
    <message>
        <source>Stop bits</source>
        <translation>بتات التوقف</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>التماثل</translation>
    </message>
    <message>
        <source>Tavrin Output format</source>
        <translation>تنسيق إخراج Tavrin</translation>
    </message>
    <message>
        <source>Tavrin Prefix/Suffix Type</source>
        <translation>نوع بادئة/لاحقة Tavrin</translation>
    </message>
    <message>
        <source>Tavrin Output Prefix</source>
        <translation>بادئة إخراج Tavrin</translation>
    </message>
    <message>
        <source>Tavrin Output Suffix</source>
        <translation>لاحقة إخراج Tavrin</translation>
    </message>
    <message>
        <source>Card Output format</source>
        <translation>تنسيق إخراج البطاقة</translation>
    </message>
    <message>
        <source>Card Prefix/Suffix Type</source>
        <translation>نوع بادئة/لاحقة البطاقة</translation>
    </message>
    <message>
        <source>Card Output Prefix</source>
        <translation>بادئة إخراج البطاقة</translation>
    </message>
    <message>
        <source>Card Output Suffix</source>
        <translation>لاحقة إخراج البطاقة</translation>
    </message>
    <message>
        <source>Low Pulse</source>
        <translation>عرض النبضة المنخفضة</translation>
    </message>
    <message>
        <source>400</source>
        <translation>400</translation>
    </message>
    <message>
        <source>High Pulse</source>
        <translation>عرض النبضة العالية</translation>
    </message>
    <message>
        <source>2000</source>
        <translation>2000</translation>
    </message>
    <message>
        <source>Restart interval</source>
        <translation>فترة إعادة التشغيل</translation>
    </message>
    <message>
        <source>Work mode</source>
        <translation>وضع العمل</translation>
    </message>
    <message>
        <source>Buzzer</source>
        <translation>الصافرة</translation>
    </message>
    <message>
        <source>Scan code fill light</source>
        <translation>إضاءة مساعدة للمسح</translation>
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
        <translation>IP ثابت</translation>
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
        <translation>لوحة مفاتيح USB افتراضية</translation>
    </message>
    <message>
        <source>USB virtual serial port</source>
        <translation>منفذ تسلسلي USB افتراضي</translation>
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
        <translation>التحكم في الوصول الإخراج</translation>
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
        <translation>زوجي</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>فردي</translation>
    </message>
    <message>
        <source>None</source>
        <translation>بلا</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>مسافة</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>علامة</translation>
    </message>
    <message>
        <source>Decimal</source>
        <translation>عشري</translation>
    </message>
    <message>
        <source>HEX</source>
        <translation>HEX</translation>
    </message>
    <message>
        <source>Decimal Reverse</source>
        <translation>عشري معكوس</translation>
    </message>
    <message>
        <source>HEX Reverse</source>
        <translation>HEX معكوس</translation>
    </message>
    <message>
        <source>ASCII</source>
        <translation>ASCII</translation>
    </message>
    <message>
        <source>No</source>
        <translation>بدون</translation>
    </message>
    <message>
        <source>12Hours</source>
        <translation>12 ساعة</translation>
    </message>
    <message>
        <source>24Hours</source>
        <translation>24 ساعة</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>عادي</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>قراءة مفردة</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>فاصل زمني</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>On</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>%1 Please select device!</source>
        <translation>%1 الرجاء اختيار جهاز!</translation>
    </message>
    <message>
        <source>%1 Two readers hold one address: %2. Nothing was sent; unplug one, give the other a new address, then plug the first back in.</source>
        <translation>%1 جهازان يستخدمان العنوان نفسه: %2. لم يُرسَل شيء؛ افصل أحدهما، وامنح الآخر عنوانًا جديدًا، ثم أعد توصيل الأول.</translation>
    </message>
    <message>
        <source>%1 get parameter</source>
        <translation>%1 قراءة المعلمات</translation>
    </message>
    <message>
        <source>%1 get parameter success!</source>
        <translation>%1 تمت قراءة المعلمات بنجاح!</translation>
    </message>
    <message>
        <source>%1 set network</source>
        <translation>%1 ضبط الشبكة</translation>
    </message>
    <message>
        <source>%1 set network parameter success!</source>
        <translation>%1 تم ضبط معلمات الشبكة بنجاح!</translation>
    </message>
    <message>
        <source>%1 set format</source>
        <translation>%1 ضبط التنسيق</translation>
    </message>
    <message>
        <source>%1 set format parameter success!</source>
        <translation>%1 تم ضبط معلمات التنسيق بنجاح!</translation>
    </message>
    <message>
        <source>%1 set exteral parameter</source>
        <translation>%1 ضبط المعلمات الإضافية</translation>
    </message>
    <message>
        <source>%1 set exteral parameter success!</source>
        <translation>%1 تم ضبط المعلمات الإضافية بنجاح!</translation>
    </message>
    <message>
        <source>%1 new device %2</source>
        <translation>%1 جهاز جديد%2</translation>
    </message>
    <message>
        <source>%1 device %2</source>
        <translation>%1 جهاز %2</translation>
    </message>
    <message>
        <source>port must less then %1</source>
        <translation>يجب ألا يتجاوز رقم المنفذ %1</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>نجاح</translation>
    </message>
    <message>
        <source>Fail</source>
        <translation>فشل</translation>
    </message>
    <message>
        <source>In</source>
        <translation>دخول</translation>
    </message>
    <message>
        <source>Out</source>
        <translation>خروج</translation>
    </message>
    <message>
        <source>%1 %2 is not valid, nothing of this group was sent!</source>
        <translation>%1 قيمة %2 غير صالحة، لم يُرسل أي شيء من هذه المجموعة!</translation>
    </message>
    <message>
        <source>%1 port %2 could not be opened: %3</source>
        <translation>%1 تعذر فتح المنفذ %2: %3</translation>
    </message>
    <message>
        <source>%1 UDP port 24582 could not be bound: %2. Close the other copy of this program or the program that holds the port, then press Search device again.</source>
        <translation>%1 تعذر ربط منفذ UDP رقم 24582: %2. أغلق النسخة الأخرى من هذا البرنامج أو البرنامج الذي يشغل المنفذ، ثم اضغط «البحث عن الأجهزة» مرة أخرى.</translation>
    </message>
    <message>
        <source>%1 No reader answered the search within 2 s.</source>
        <translation>%1 لم يستجب أي جهاز للبحث خلال ثانيتين.</translation>
    </message>
    <message>
        <source>%1 %2 did not answer within 2 s.</source>
        <translation>%1 لم يستجب %2 خلال ثانيتين.</translation>
    </message>
    <message>
        <source>Check the cable, that this computer and the readers are on the same network, that the firewall lets UDP ports 24582 and 24680 through, and that no other program uses UDP port 24582.</source>
        <translation>تحقق من الكابل، ومن أن هذا الحاسوب والأجهزة على الشبكة نفسها، ومن أن جدار الحماية يسمح بمنفذي UDP رقم 24582 و24680، ومن أنه لا يوجد برنامج آخر يستخدم منفذ UDP رقم 24582.</translation>
    </message>
    <message>
        <source>%1 The reader now has the address %2; later requests go there.</source>
        <translation>%1 عنوان الجهاز الآن %2، وستُرسل الطلبات التالية إليه.</translation>
    </message>
    <message>
        <source>port must be a whole number from 1 to %1</source>
        <translation>يجب أن يكون المنفذ عددًا صحيحًا من 1 إلى %1</translation>
    </message>
    <message>
        <source>Save log…</source>
        <translation>حفظ السجل…</translation>
    </message>
    <message>
        <source>%1 the log could not be saved: %2</source>
        <translation>%1 تعذر حفظ السجل: %2</translation>
    </message>
    <message>
        <source>Open</source>
        <comment>test server</comment>
        <translation>فتح</translation>
    </message>
    <message>
        <source>Close</source>
        <comment>test server</comment>
        <translation>إغلاق</translation>
    </message>
    <message>
        <source>Close</source>
        <comment>fill light</comment>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>Open</source>
        <comment>fill light</comment>
        <translation>تشغيل</translation>
    </message>
    <message numerus="yes">
        <source>%1 %n search replies were ignored: no search of this window asked for them</source>
        <translation>
            <numerusform>%1 ردود البحث التي تم تجاهلها: %n؛ لم تطلبها أي عملية بحث من هذه النافذة</numerusform>
            <numerusform>%1 ردود البحث التي تم تجاهلها: %n؛ لم تطلبها أي عملية بحث من هذه النافذة</numerusform>
            <numerusform>%1 ردود البحث التي تم تجاهلها: %n؛ لم تطلبها أي عملية بحث من هذه النافذة</numerusform>
            <numerusform>%1 ردود البحث التي تم تجاهلها: %n؛ لم تطلبها أي عملية بحث من هذه النافذة</numerusform>
            <numerusform>%1 ردود البحث التي تم تجاهلها: %n؛ لم تطلبها أي عملية بحث من هذه النافذة</numerusform>
            <numerusform>%1 ردود البحث التي تم تجاهلها: %n؛ لم تطلبها أي عملية بحث من هذه النافذة</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 the list holds %n readers; further readers are not listed</source>
        <translation>
            <numerusform>%1 عدد الأجهزة في القائمة: %n؛ لن تُدرج أجهزة أخرى</numerusform>
            <numerusform>%1 عدد الأجهزة في القائمة: %n؛ لن تُدرج أجهزة أخرى</numerusform>
            <numerusform>%1 عدد الأجهزة في القائمة: %n؛ لن تُدرج أجهزة أخرى</numerusform>
            <numerusform>%1 عدد الأجهزة في القائمة: %n؛ لن تُدرج أجهزة أخرى</numerusform>
            <numerusform>%1 عدد الأجهزة في القائمة: %n؛ لن تُدرج أجهزة أخرى</numerusform>
            <numerusform>%1 عدد الأجهزة في القائمة: %n؛ لن تُدرج أجهزة أخرى</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 Warning: the values of %2 were read more than a minute ago; another tool may have changed them since. Get parameter reads them again.</source>
        <translation>%1 تحذير: قُرئت قيم %2 قبل أكثر من دقيقة، وربما غيّرتها أداة أخرى منذ ذلك الحين. «قراءة المعلمات» يقرؤها من جديد.</translation>
    </message>
    <message>
        <source>%1 Warning: %2 had changed since it was read, and the Set wrote the form&apos;s values over it</source>
        <translation>%1 تحذير: تغيّر %2 منذ قراءته، وكتب الإرسال قيم النموذج فوقه</translation>
    </message>
    <message>
        <source>%1 connection from %2 closed by a newer one, a report may have been lost</source>
        <translation>%1 أُغلق الاتصال من %2 بسبب اتصال أحدث، ربما فُقد تقرير</translation>
    </message>
    <message>
        <source>%1 Nothing was sent: the site journal cannot be written.</source>
        <translation>%1 لم يُرسل شيء: لا يمكن الكتابة في سجل الموقع.</translation>
    </message>
    <message>
        <source>%1 The outcome of the Set was not recorded in the site journal: %2</source>
        <translation>%1 لم تُسجَّل نتيجة الضبط في سجل الموقع: %2</translation>
    </message>
</context>
</TS>
