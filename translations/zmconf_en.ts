<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>TConfForm</name>
    <message>
        <source>Конфигуратор модемов ТАРН серии ЗМ</source>
        <translation>ZM Series Modem Configurator</translation>
    </message>
    <message>
        <source> &amp;Файл </source>
        <translation> &amp;File </translation>
    </message>
    <message>
        <source>&amp;Открыть конфигурацию</source>
        <translation>&amp;Open configuration</translation>
    </message>
    <message>
        <source>&amp;Сохранить конфигурацию</source>
        <translation>&amp;Save configuration</translation>
    </message>
    <message>
        <source>&amp;Выход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source> По&amp;следние файлы </source>
        <translation> Rec&amp;ent files </translation>
    </message>
    <message>
        <source> &amp;Порт </source>
        <translation> &amp;Port </translation>
    </message>
    <message>
        <source> &amp;Модем </source>
        <translation> &amp;Modem </translation>
    </message>
    <message>
        <source>ЗМ-2&amp;1</source>
        <translation>ZM-2&amp;1</translation>
    </message>
    <message>
        <source>ЗМ-2&amp;3</source>
        <translation>ZM-2&amp;3</translation>
    </message>
    <message>
        <source> &amp;Терминал </source>
        <translation> &amp;Terminal </translation>
    </message>
    <message>
        <source> О п&amp;рограмме </source>
        <translation> &amp;About </translation>
    </message>
    <message>
        <source>Интерфейс радиостанции</source>
        <translation>Radio station interface</translation>
    </message>
    <message>
        <source>Входное напряжение, мВ</source>
        <translation>Input voltage, mV</translation>
    </message>
    <message>
        <source>Выходное напряжение, мВ</source>
        <translation>Output voltage, mV</translation>
    </message>
    <message>
        <source>Скорость обмена, бит/с</source>
        <translation>Data rate, bit/s</translation>
    </message>
    <message>
        <source>Время включения, мсек</source>
        <translation>Switch-on time, ms</translation>
    </message>
    <message>
        <source>Последовательный интерфейс</source>
        <translation>Serial interface</translation>
    </message>
    <message>
        <source>Протокол</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>Длина кадра, байт</source>
        <translation>Frame length, bytes</translation>
    </message>
    <message>
        <source>Разрешение обмена</source>
        <translation>Exchange permission</translation>
    </message>
    <message>
        <source>cо всеми</source>
        <translation>with all</translation>
    </message>
    <message>
        <source>c адресным листом</source>
        <translation>with the address list</translation>
    </message>
    <message>
        <source>Конфигурация модема</source>
        <translation>Modem configuration</translation>
    </message>
    <message>
        <source>&amp;Установить заводскую</source>
        <translation>Factory &amp;settings</translation>
    </message>
    <message>
        <source>Про&amp;читать</source>
        <translation>&amp;Read</translation>
    </message>
    <message>
        <source>&amp;Записать</source>
        <translation>&amp;Write</translation>
    </message>
    <message>
        <source>&amp;Отключить модем</source>
        <translation>&amp;Disconnect modem</translation>
    </message>
    <message>
        <source>Модем не подключен</source>
        <translation>Modem not connected</translation>
    </message>
    <message>
        <source>Состояние модема</source>
        <translation>Modem state</translation>
    </message>
    <message>
        <source>Порт:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Не выбран</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Тип модема:</source>
        <translation>Modem type:</translation>
    </message>
    <message>
        <source>Состояние:</source>
        <translation>State:</translation>
    </message>
    <message>
        <source>Порт </source>
        <translation>Port </translation>
    </message>
    <message>
        <source> не найден</source>
        <translation> not found</translation>
    </message>
    <message>
        <source>Ошибка!</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source> Конфигуратор модемов серии ЗМ
              (версия 1.4)

Поддерживаемые модемы:
ЗМ-21     (версии 1.4 и ниже)
ЗМ-23     (версии 1.8)

</source>
        <translation> ZM Series Modem Configurator
              (version 1.4)

Supported modems:
ZM-21     (versions 1.4 and below)
ZM-23     (version 1.8)

</translation>
    </message>
</context>
<context>
    <name>TSerialDevice</name>
    <message>
        <source>Не выбран</source>
        <translation>None</translation>
    </message>
    <message>
        <source>
Добавьте пользователя в группу dialout (sudo usermod -aG dialout $USER) и войдите в систему заново.</source>
        <translation>
Add the user to the dialout group (sudo usermod -aG dialout $USER) and log in again.</translation>
    </message>
    <message>
        <source>Невозможно открыть порт </source>
        <translation>Cannot open port </translation>
    </message>
    <message>
        <source>Ошибка!</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>: ожидание</source>
        <translation>: waiting</translation>
    </message>
    <message>
        <source>Порт </source>
        <translation>Port </translation>
    </message>
    <message>
        <source> пропал. Когда это устройство появится снова, порт будет открыт с теми же настройками.</source>
        <translation> is gone. When this device appears again, the port will be opened with the same settings.</translation>
    </message>
</context>
<context>
    <name>TTerminalForm</name>
    <message>
        <source>Терминал</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>&amp;Шестнадцатеричный вид</source>
        <translation>&amp;Hexadecimal view</translation>
    </message>
    <message>
        <source>Метки &amp;времени</source>
        <translation>&amp;Time stamps</translation>
    </message>
    <message>
        <source>Скрыть &amp;опросы модема</source>
        <translation>Hide modem &amp;polls</translation>
    </message>
    <message>
        <source>&amp;Конец строки</source>
        <translation>Line &amp;ending</translation>
    </message>
    <message>
        <source>&amp;CR LF</source>
        <translation>&amp;CR LF</translation>
    </message>
    <message>
        <source>C&amp;R</source>
        <translation>C&amp;R</translation>
    </message>
    <message>
        <source>&amp;Без конца строки</source>
        <translation>&amp;No line ending</translation>
    </message>
    <message>
        <source>&amp;Предел обмена…</source>
        <translation>Traffic &amp;limit…</translation>
    </message>
    <message>
        <source>&amp;Сохранить обмен…</source>
        <translation>&amp;Save traffic…</translation>
    </message>
    <message>
        <source>&amp;Записывать обмен в файл…</source>
        <translation>&amp;Record traffic to file…</translation>
    </message>
    <message>
        <source>Предел обмена</source>
        <translation>Traffic limit</translation>
    </message>
    <message>
        <source> КБ</source>
        <translation> KB</translation>
    </message>
    <message>
        <source>без предела</source>
        <translation>no limit</translation>
    </message>
    <message>
        <source>&amp;Хранить не больше:</source>
        <translation>&amp;Keep at most:</translation>
    </message>
    <message>
        <source>Старые строки уходят из окна, из истории
и из сохраняемого обмена.</source>
        <translation>Old lines leave the window, the history
and the saved traffic.</translation>
    </message>
    <message>
        <source>Сохранить обмен</source>
        <translation>Save traffic</translation>
    </message>
    <message>
        <source>Журналы обмена (*.log);;Все файлы (*)</source>
        <translation>Traffic logs (*.log);;All files (*)</translation>
    </message>
    <message>
        <source>Не удалось сохранить обмен в файл %1:
%2</source>
        <translation>Could not save the traffic to file %1:
%2</translation>
    </message>
    <message>
        <source>Записывать обмен в файл</source>
        <translation>Record traffic to file</translation>
    </message>
    <message>
        <source>Не удалось открыть файл %1:
%2</source>
        <translation>Could not open file %1:
%2</translation>
    </message>
    <message>
        <source>Запись обмена в файл %1 остановлена:
%2</source>
        <translation>Recording traffic to file %1 stopped:
%2</translation>
    </message>
</context>
<context>
    <name>zm::AddressGrid</name>
    <message>
        <source>  Адрес</source>
        <translation>  Address</translation>
    </message>
    <message>
        <source>   Скорость</source>
        <translation>   Speed</translation>
    </message>
    <message>
        <source>Не более 32 адресов, диапазон адресов 1-254</source>
        <translation>At most 32 addresses, address range 1-254</translation>
    </message>
    <message>
        <source>Разрешение сетевого обмена</source>
        <translation>Network exchange permission</translation>
    </message>
    <message>
        <source>Установка индивидуальной скорости обмена</source>
        <translation>Individual data rate per address</translation>
    </message>
</context>
<context>
    <name>zm::AddressParam</name>
    <message>
        <source>Диапазон адресов 1-254</source>
        <translation>Address range 1-254</translation>
    </message>
    <message>
        <source>Максимальное количество адресов: </source>
        <translation>Maximum number of addresses: </translation>
    </message>
    <message>
        <source>Неверный параметр</source>
        <translation>Invalid parameter</translation>
    </message>
    <message>
        <source>Ошибка!</source>
        <translation>Error!</translation>
    </message>
</context>
<context>
    <name>zm::CompareCommands</name>
    <message>
        <source>Модем </source>
        <translation>Modem </translation>
    </message>
    <message>
        <source>Различий нет.</source>
        <translation>No differences.</translation>
    </message>
    <message>
        <source>Параметр</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>Модель</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>%1, адрес %2</source>
        <translation>%1, address %2</translation>
    </message>
    <message>
        <source>не в списке</source>
        <translation>not in the list</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>в списке (%1)</source>
        <translation>in the list (%1)</translation>
    </message>
    <message>
        <source>Сравнить с &amp;файлом...</source>
        <translation>Compare with &amp;file...</translation>
    </message>
    <message>
        <source>Сравнить с &amp;модемом</source>
        <translation>Compare with &amp;modem</translation>
    </message>
    <message>
        <source>Проверять &amp;после записи</source>
        <translation>&amp;Verify after writing</translation>
    </message>
    <message>
        <source>Сравнить с файлом</source>
        <translation>Compare with file</translation>
    </message>
    <message>
        <source>Файлы конфигурации (*.cfg);;Все файлы (*)</source>
        <translation>Configuration files (*.cfg);;All files (*)</translation>
    </message>
    <message>
        <source>Сравнение с файлом</source>
        <translation>Comparison with file</translation>
    </message>
    <message>
        <source>Окно</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>Сравнение с модемом</source>
        <translation>Comparison with modem</translation>
    </message>
    <message>
        <source>Модем не принял параметры</source>
        <translation>The modem did not take the settings</translation>
    </message>
    <message>
        <source>Записано</source>
        <translation>Written</translation>
    </message>
</context>
<context>
    <name>zm::ConfigFile</name>
    <message>
        <source>Ошибка!</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>Ошибка открытия файла конфигурации</source>
        <translation>Error opening the configuration file</translation>
    </message>
    <message>
        <source>Это папка, а не файл.</source>
        <translation>This is a folder, not a file.</translation>
    </message>
    <message>
        <source>Это именованный канал (FIFO), а не файл.</source>
        <translation>This is a named pipe (FIFO), not a file.</translation>
    </message>
    <message>
        <source>Это файл устройства, а не обычный файл.</source>
        <translation>This is a device file, not a regular file.</translation>
    </message>
    <message>
        <source>Это сокет, а не файл.</source>
        <translation>This is a socket, not a file.</translation>
    </message>
    <message>
        <source>Это не обычный файл.</source>
        <translation>This is not a regular file.</translation>
    </message>
    <message>
        <source>Файл пустой</source>
        <translation>The file is empty</translation>
    </message>
    <message>
        <source>Файл конфигурации другого модема</source>
        <translation>Configuration file of another modem</translation>
    </message>
    <message>
        <source>Неизвестный файл конфигурации</source>
        <translation>Unknown configuration file</translation>
    </message>
    <message>
        <source>Внимание!</source>
        <translation>Attention!</translation>
    </message>
</context>
<context>
    <name>zm::ConfigFileCommands</name>
    <message>
        <source>Открыть файл с конфигурацией</source>
        <translation>Open configuration file</translation>
    </message>
    <message>
        <source>Сохранить конфигурацию в файл</source>
        <translation>Save configuration to file</translation>
    </message>
    <message>
        <source>Не удалось сохранить файл конфигурации

</source>
        <translation>Could not save the configuration file

</translation>
    </message>
    <message>
        <source>Ошибка!</source>
        <translation>Error!</translation>
    </message>
</context>
<context>
    <name>zm::DeviceMap</name>
    <message>
        <source>занят</source>
        <translation>busy</translation>
    </message>
    <message>
        <source>нет доступа</source>
        <translation>no access</translation>
    </message>
    <message>
        <source> — группа </source>
        <translation> — group </translation>
    </message>
    <message>
        <source> (войдите в систему заново)</source>
        <translation> (log in again)</translation>
    </message>
    <message>
        <source>его нет</source>
        <translation>missing</translation>
    </message>
    <message>
        <source>папка</source>
        <translation>folder</translation>
    </message>
    <message>
        <source>обычный файл</source>
        <translation>regular file</translation>
    </message>
    <message>
        <source>канал FIFO</source>
        <translation>FIFO</translation>
    </message>
    <message>
        <source>сокет</source>
        <translation>socket</translation>
    </message>
    <message>
        <source>блочное устройство</source>
        <translation>block device</translation>
    </message>
    <message>
        <source>устройство, не являющееся терминалом</source>
        <translation>device that is not a terminal</translation>
    </message>
    <message>
        <source> — не терминал (</source>
        <translation> — not a terminal (</translation>
    </message>
    <message>
        <source>); порт должен вести к последовательному порту или псевдотерминалу, в него ничего не записано.</source>
        <translation>); the port must lead to a serial port or a pseudo-terminal; nothing was written to it.</translation>
    </message>
</context>
<context>
    <name>zm::ModemDialogue</name>
    <message>
        <source>    Подключите модем               </source>
        <translation>    Connect the modem               </translation>
    </message>
    <message>
        <source>Ожидание подключения модема</source>
        <translation>Waiting for the modem</translation>
    </message>
    <message>
        <source>Обработка ошибки...</source>
        <translation>Handling the error...</translation>
    </message>
    <message>
        <source>Модем отключен</source>
        <translation>Modem disconnected</translation>
    </message>
    <message>
        <source>Чтение конфигурации</source>
        <translation>Reading configuration</translation>
    </message>
    <message>
        <source>Сброс настроек</source>
        <translation>Factory reset</translation>
    </message>
    <message>
        <source>Запись конфигурации</source>
        <translation>Writing configuration</translation>
    </message>
    <message>
        <source>Передача параметров</source>
        <translation>Sending settings</translation>
    </message>
    <message>
        <source>Сброс не завершен</source>
        <translation>Reset not finished</translation>
    </message>
    <message>
        <source>Запись не завершена</source>
        <translation>Write not finished</translation>
    </message>
    <message>
        <source>Модем готов</source>
        <translation>Modem ready</translation>
    </message>
</context>
<context>
    <name>zm::OutcomeText</name>
    <message>
        <source>Чтение конфигурации</source>
        <translation>Reading configuration</translation>
    </message>
    <message>
        <source>Запись конфигурации</source>
        <translation>Writing configuration</translation>
    </message>
    <message>
        <source>Сброс настроек</source>
        <translation>Factory reset</translation>
    </message>
    <message>
        <source>Ошибка!</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>Не указан СОМ-порт</source>
        <translation>No COM port chosen</translation>
    </message>
    <message>
        <source>Операция прервана!

Восстановить соединение?</source>
        <translation>Operation aborted!

Restore the connection?</translation>
    </message>
    <message>
        <source>Восстановить соединение?</source>
        <translation>Restore the connection?</translation>
    </message>
    <message>
        <source>Отсутствует связь с модемом</source>
        <translation>No connection to the modem</translation>
    </message>
    <message>
        <source>    Ошибка выполнения команды!
    </source>
        <translation>    Command failed!
    </translation>
    </message>
    <message>
        <source>

Пожалуйста, свяжитесь с разработчиком
        см. файл </source>
        <translation>

Please contact the developer
        see file </translation>
    </message>
    <message>
        <source>Команда игнорирована

Продолжить операцию?   </source>
        <translation>Command ignored

Continue the operation?   </translation>
    </message>
    <message>
        <source>Ошибка выполнения команды!</source>
        <translation>Command failed!</translation>
    </message>
    <message>
        <source>  Обнаруженный модем </source>
        <translation>  The detected modem </translation>
    </message>
    <message>
        <source>

программой не поддерживается</source>
        <translation>

is not supported by this program</translation>
    </message>
    <message>
        <source>Ошибка подключения модема!</source>
        <translation>Modem connection error!</translation>
    </message>
    <message>
        <source>Порт </source>
        <translation>Port </translation>
    </message>
    <message>
        <source> отключен!</source>
        <translation> disconnected!</translation>
    </message>
    <message>
        <source> отключен!

Операция прервана!</source>
        <translation> disconnected!

Operation aborted!</translation>
    </message>
</context>
<context>
    <name>zm::PortMenu</name>
    <message>
        <source>Отключен</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>ожидание</source>
        <translation>waiting</translation>
    </message>
</context>
<context>
    <name>zm::SettingsText</name>
    <message>
        <source>, строка </source>
        <translation>, line </translation>
    </message>
    <message>
        <source>Модем сообщил значения</source>
        <translation>The modem reported values</translation>
    </message>
    <message>
        <source>В файле </source>
        <translation>The file </translation>
    </message>
    <message>
        <source> есть значения</source>
        <translation> has values</translation>
    </message>
    <message>
        <source>, которых нет у модели </source>
        <translation> unknown to model </translation>
    </message>
    <message>
        <source>

Эти параметры сохранили прежние значения.</source>
        <translation>

These settings kept their previous values.</translation>
    </message>
    <message>
        <source> нет параметров:

</source>
        <translation> lacks the settings:

</translation>
    </message>
    <message>
        <source>

Они сохранили прежние значения.</source>
        <translation>

They kept their previous values.</translation>
    </message>
</context>
<context>
    <name>zm::params</name>
    <message>
        <source>Список разрешенных адресов</source>
        <translation>Allowed address list</translation>
    </message>
    <message>
        <source>Соответствует радиостанции</source>
        <translation>As the radio station</translation>
    </message>
    <message>
        <source>&quot;Прозрачный режим&quot;</source>
        <translation>&quot;Transparent mode&quot;</translation>
    </message>
    <message>
        <source>Буферизация кадров</source>
        <translation>Frame buffering</translation>
    </message>
    <message>
        <source>Проверка отсутствует</source>
        <translation>No parity</translation>
    </message>
    <message>
        <source>Проверка четности</source>
        <translation>Even parity</translation>
    </message>
    <message>
        <source>Проверка нечетности</source>
        <translation>Odd parity</translation>
    </message>
    <message>
        <source>Управление RTS/CTS выключено</source>
        <translation>RTS/CTS control off</translation>
    </message>
    <message>
        <source>Управление RTS/CTS включено</source>
        <translation>RTS/CTS control on</translation>
    </message>
    <message>
        <source>Проверка выключена</source>
        <translation>Check off</translation>
    </message>
    <message>
        <source>Проверка вкючена</source>
        <translation>Check on</translation>
    </message>
    <message>
        <source>cо всеми</source>
        <translation>with all</translation>
    </message>
    <message>
        <source>c адресным листом</source>
        <translation>with the address list</translation>
    </message>
    <message>
        <source>Скорость обмена по последовательному интерфейсу</source>
        <translation>Serial interface data rate</translation>
    </message>
    <message>
        <source>Скорость обмена по радиоканалу</source>
        <translation>Radio channel data rate</translation>
    </message>
    <message>
        <source>Входное напряжение интерфейса радиостанции</source>
        <translation>Radio station interface input voltage</translation>
    </message>
    <message>
        <source>Выходное напряжение интерфейса радиостанции</source>
        <translation>Radio station interface output voltage</translation>
    </message>
    <message>
        <source>Длина кадра в &quot;прозрачном&quot; режиме</source>
        <translation>Frame length in &quot;transparent&quot; mode</translation>
    </message>
    <message>
        <source>Режим обмена</source>
        <translation>Exchange mode</translation>
    </message>
    <message>
        <source>Активный интерфейс</source>
        <translation>Active interface</translation>
    </message>
    <message>
        <source>Контроль четности</source>
        <translation>Parity check</translation>
    </message>
    <message>
        <source>Управление RTS/CTS</source>
        <translation>RTS/CTS control</translation>
    </message>
    <message>
        <source>Контроль ошибок</source>
        <translation>Error control</translation>
    </message>
    <message>
        <source>Время работы передатчика радиостанции</source>
        <translation>Radio transmitter on time</translation>
    </message>
    <message>
        <source>Время работы последовательного интерфейса</source>
        <translation>Serial interface on time</translation>
    </message>
    <message>
        <source>Время включения радиостанции</source>
        <translation>Radio station switch-on time</translation>
    </message>
    <message>
        <source>Разрешение обмена</source>
        <translation>Exchange permission</translation>
    </message>
</context>
<context>
    <name>zmcli::CliSession</name>
    <message>
        <source>Порт </source>
        <translation>Port </translation>
    </message>
    <message>
        <source> не найден</source>
        <translation> not found</translation>
    </message>
    <message>
        <source>Ошибка!</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>Файл конфигурации другого модема</source>
        <translation>Configuration file of another modem</translation>
    </message>
    <message>
        <source> - Подключите модем</source>
        <translation> - Connect the modem</translation>
    </message>
</context>
</TS>
