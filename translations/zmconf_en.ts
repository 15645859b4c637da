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
    <message>
        <source>Порты проверяются каждые 2 с: система не дала следить за устройствами.</source>
        <translation>Ports are rescanned every 2 s: the system gave no watch on the devices.</translation>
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
    <message>
        <source>%1 — запись в %2</source>
        <translation>%1 — logging to %2</translation>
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
        <source>Адрес уже есть в списке: </source>
        <translation>The address is already listed: </translation>
    </message>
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
    <message>
        <source>Отличия от &amp;заводских</source>
        <translation>&amp;Differences from factory</translation>
    </message>
    <message>
        <source>Отличия от заводских</source>
        <translation>Differences from factory settings</translation>
    </message>
    <message>
        <source>Заводские</source>
        <translation>Factory</translation>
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
    <message>
        <source>модель не указана</source>
        <translation>no model named</translation>
    </message>
    <message>
        <source>Файл: %1, модем: %2</source>
        <translation>File: %1, modem: %2</translation>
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
    <message>
        <source>Имя файла содержит перевод строки, поэтому файл не добавлен в список последних файлов:

%1</source>
        <translation>The file name contains a line break, so the file was not added to the recent files:

%1</translation>
    </message>
    <message>
        <source>Путь к файлу длиннее %2 байт: он остаётся в списке последних файлов до выхода из программы, но сохранить его в списке нельзя:

%1</source>
        <translation>The file's path is longer than %2 bytes: it stays in the recent files until the program ends, but the list cannot keep it:

%1</translation>
    </message>
    <message>
        <source>Внимание!</source>
        <translation>Attention!</translation>
    </message>
    <message>
        <source>Conguration files (*.cfg)</source>
        <translation>Configuration files (*.cfg)</translation>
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
    <name>zm::FindModem</name>
    <message>
        <source>Поиск модема</source>
        <translation>Finding the modem</translation>
    </message>
    <message>
        <source>%1 на порту %2</source>
        <translation>%1 on port %2</translation>
    </message>
    <message>
        <source>&amp;Найти модем</source>
        <translation>&amp;Find the modem</translation>
    </message>
    <message>
        <source>Модем не найден</source>
        <translation>No modem found</translation>
    </message>
    <message>
        <source>Свободных портов нет.</source>
        <translation>There is no free port.</translation>
    </message>
    <message>
        <source>Опрошены порты: %1.</source>
        <translation>Ports polled: %1.</translation>
    </message>
    <message>
        <source>Найден модем %1.</source>
        <translation>Modem found: %1.</translation>
    </message>
    <message>
        <source>Найдено модемов: %1. Выберите один:</source>
        <translation>Modems found: %1. Choose one:</translation>
    </message>
    <message>
        <source>Порт выбирается в меню «Порт» (там же «Найти модем»).</source>
        <translation>A port is chosen in the “Port” menu (where “Find the modem” is, too).</translation>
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
    <message>
        <source>осталось %1 с</source>
        <translation>%1 s left</translation>
    </message>
    <message>
        <source>Записано</source>
        <translation>Written</translation>
    </message>
    <message>
        <source>Прочитано</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Проверено</source>
        <translation>Verified</translation>
    </message>
    <message>
        <source>Сброшено</source>
        <translation>Reset done</translation>
    </message>
    <message>
        <source>Параметры не приняты</source>
        <translation>Settings not taken</translation>
    </message>
</context>
<context>
    <name>zm::ModemSession</name>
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
</context>
<context>
    <name>zm::OperationView</name>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Остановить после команды, что уже отправлена (Esc)</source>
        <translation>Stop after the command already sent (Esc)</translation>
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
    <message>
        <source>Модем не ответил на команду</source>
        <translation>The modem did not answer the command</translation>
    </message>
    <message>
        <source>Модем отказал без слов</source>
        <translation>The modem refused it without a word</translation>
    </message>
    <message>
        <source>Модем отказал: %1</source>
        <translation>The modem refused it: %1</translation>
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
    <name>zm::SafeFile</name>
    <message>
        <source>Файл не найден.</source>
        <translation>The file does not exist.</translation>
    </message>
    <message>
        <source>Папка не существует.</source>
        <translation>The folder does not exist.</translation>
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
        <source>%1 — символическая ссылка пользователя %2 в папке, открытой на запись всем. По такой ссылке запись не выполняется: она заменила бы чужой файл.</source>
        <translation>%1 is a symbolic link of user %2 in a folder everyone may write to. Nothing is written through such a link: it would replace somebody else's file.</translation>
    </message>
    <message>
        <source>Папка доступна только для чтения: в ней нельзя создать файл.</source>
        <translation>The folder is read-only: no file can be created in it.</translation>
    </message>
    <message>
        <source>Диск смонтирован только для чтения.</source>
        <translation>The disk is mounted read-only.</translation>
    </message>
    <message>
        <source>На диске нет места (или исчерпана квота).</source>
        <translation>The disk is full (or the disk quota is used up).</translation>
    </message>
    <message>
        <source>Нет прав на запись в этот файл.</source>
        <translation>You have no permission to write this file.</translation>
    </message>
    <message>
        <source>Нет прав на чтение этого файла.</source>
        <translation>You have no permission to read this file.</translation>
    </message>
    <message>
        <source>Из этого канала (FIFO) никто не читает.</source>
        <translation>No program is reading from this FIFO.</translation>
    </message>
    <message>
        <source>Файл больше %1 байт.</source>
        <translation>The file is larger than %1 bytes.</translation>
    </message>
    <message>
        <source>Получатель не принимает данные.</source>
        <translation>The receiving end does not take the data.</translation>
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
    <name>zmcli::Cli</name>
    <message>
        <source>zmconf-cli for this port ended abnormally</source>
        <translation>zmconf-cli for this port ended abnormally</translation>
    </message>
    <message>
        <source>(answered No)</source>
        <translation>(answered No)</translation>
    </message>
    <message>
        <source>(answered Yes)</source>
        <translation>(answered Yes)</translation>
    </message>
    <message>
        <source>(answered Yes: %1)</source>
        <translation>(answered Yes: %1)</translation>
    </message>
    <message>
        <source>(answered No: %1)</source>
        <translation>(answered No: %1)</translation>
    </message>
    <message>
        <source>%1 holds values the %2 does not have; nothing was sent</source>
        <translation>%1 holds values the %2 does not have; nothing was sent</translation>
    </message>
    <message>
        <source>file: %1, modem: %2</source>
        <translation>file: %1, modem: %2</translation>
    </message>
    <message>
        <source>no modem answered on port %1 within %2 s</source>
        <translation>no modem answered on port %1 within %2 s</translation>
    </message>
    <message>
        <source>no configuration written: the modem holds values the %1 does not have</source>
        <translation>no configuration written: the modem holds values the %1 does not have</translation>
    </message>
    <message>
        <source>cannot write the configuration to stdout</source>
        <translation>cannot write the configuration to stdout</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>cannot write %1: %2</translation>
    </message>
    <message>
        <source>verify: %1 (%2): written %3, read back %4</source>
        <translation>verify: %1 (%2): written %3, read back %4</translation>
    </message>
    <message>
        <source>verify: %1 setting(s) differ</source>
        <translation>verify: %1 setting(s) differ</translation>
    </message>
    <message>
        <source>interrupted by signal %1</source>
        <translation>interrupted by signal %1</translation>
    </message>
    <message>
        <source>%1 holds values the %2 does not have</source>
        <translation>%1 holds values the %2 does not have</translation>
    </message>
    <message>
        <source>%1 difference(s): %2</source>
        <translation>%1 difference(s): %2</translation>
    </message>
    <message>
        <source>%1 settings read</source>
        <translation>%1 settings read</translation>
    </message>
    <message>
        <source>written and stored, read back the same</source>
        <translation>written and stored, read back the same</translation>
    </message>
    <message>
        <source>written and stored</source>
        <translation>written and stored</translation>
    </message>
    <message>
        <source>factory settings restored</source>
        <translation>factory settings restored</translation>
    </message>
    <message>
        <source>no difference</source>
        <translation>no difference</translation>
    </message>
    <message>
        <source>no port is available</source>
        <translation>no port is available</translation>
    </message>
    <message>
        <source>no modem answered on any available port</source>
        <translation>no modem answered on any available port</translation>
    </message>
    <message>
        <source>%1: %2 written and stored, read back the same</source>
        <translation>%1: %2 written and stored, read back the same</translation>
    </message>
    <message>
        <source>%1: %2 written and stored</source>
        <translation>%1: %2 written and stored</translation>
    </message>
    <message>
        <source>Serial port &lt;name&gt; from the ports list (e.g. ttyUSB0), or the device's path (/dev/ttyUSB0, /dev/serial/by-id/...); may be given several times.</source>
        <translation>Serial port &lt;name&gt; from the ports list (e.g. ttyUSB0), or the device's path (/dev/ttyUSB0, /dev/serial/by-id/...); may be given several times.</translation>
    </message>
    <message>
        <source>name</source>
        <translation>name</translation>
    </message>
    <message>
        <source>Every available port whose modem answers.</source>
        <translation>Every available port whose modem answers.</translation>
    </message>
    <message>
        <source>Write the .cfg to &lt;file&gt; instead of stdout; {port} in it stands for the port's name.</source>
        <translation>Write the .cfg to &lt;file&gt; instead of stdout; {port} in it stands for the port's name.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>file</translation>
    </message>
    <message>
        <source>write, station: read the settings back and compare.</source>
        <translation>write, station: read the settings back and compare.</translation>
    </message>
    <message>
        <source>identify, read, write, reset, check, diff: print one JSON object a port on stdout.</source>
        <translation>identify, read, write, reset, check, diff: print one JSON object a port on stdout.</translation>
    </message>
    <message>
        <source>station: append one JSON line a unit to &lt;file&gt;.</source>
        <translation>station: append one JSON line a unit to &lt;file&gt;.</translation>
    </message>
    <message>
        <source>defaults: ZM-21 or ZM-23.</source>
        <translation>defaults: ZM-21 or ZM-23.</translation>
    </message>
    <message>
        <source>model</source>
        <translation>model</translation>
    </message>
    <message>
        <source>How long to wait for the modem to answer (default 10).</source>
        <translation>How long to wait for the modem to answer (default 10).</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>Go on with the next command when one is given up (the exit code is still 1).</source>
        <translation>Go on with the next command when one is given up (the exit code is still 1).</translation>
    </message>
    <message>
        <source>No progress line and no success line on stderr.</source>
        <translation>No progress line and no success line on stderr.</translation>
    </message>
    <message>
        <source>Language of the messages: ru or en (default: from the locale; Russian for ru_*, C, POSIX or none, English for any other).</source>
        <translation>Language of the messages: ru or en (default: from the locale; Russian for ru_*, C, POSIX or none, English for any other).</translation>
    </message>
    <message>
        <source>command</source>
        <translation>command</translation>
    </message>
    <message>
        <source>Try 'zmconf-cli --help'.</source>
        <translation>Try 'zmconf-cli --help'.</translation>
    </message>
    <message>
        <source>cannot write stdout</source>
        <translation>cannot write stdout</translation>
    </message>
    <message>
        <source>--lang takes ru or en</source>
        <translation>--lang takes ru or en</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>no command given</translation>
    </message>
    <message>
        <source>%1 needs the .cfg FILE to write</source>
        <translation>%1 needs the .cfg FILE to write</translation>
    </message>
    <message>
        <source>%1 needs the .cfg FILE to compare with</source>
        <translation>%1 needs the .cfg FILE to compare with</translation>
    </message>
    <message>
        <source>diff needs two sides: A B, each a .cfg FILE or a port</source>
        <translation>diff needs two sides: A B, each a .cfg FILE or a port</translation>
    </message>
    <message>
        <source>unexpected argument '%1'</source>
        <translation>unexpected argument '%1'</translation>
    </message>
    <message>
        <source>unknown command '%1'</source>
        <translation>unknown command '%1'</translation>
    </message>
    <message>
        <source>--%1 does not apply to %2</source>
        <translation>--%1 does not apply to %2</translation>
    </message>
    <message>
        <source>defaults needs --model ZM-21 or --model ZM-23</source>
        <translation>defaults needs --model ZM-21 or --model ZM-23</translation>
    </message>
    <message>
        <source>--port needs a NAME</source>
        <translation>--port needs a NAME</translation>
    </message>
    <message>
        <source>--timeout needs a number of seconds above 0</source>
        <translation>--timeout needs a number of seconds above 0</translation>
    </message>
    <message>
        <source>--all and --port exclude each other</source>
        <translation>--all and --port exclude each other</translation>
    </message>
    <message>
        <source>%1 needs --port NAME</source>
        <translation>%1 needs --port NAME</translation>
    </message>
    <message>
        <source>%1 on several ports needs --json or -o with {port} in it</source>
        <translation>%1 on several ports needs --json or -o with {port} in it</translation>
    </message>
    <message>
        <source>-o needs {port} in it when several ports are read</source>
        <translation>-o needs {port} in it when several ports are read</translation>
    </message>
    <message>
        <source>Reads, writes and factory-resets ZM-21 and ZM-23 radio modems from scripts and production lines,
with the same modem dialogue as the zmconf window.

Commands:
  ports                          list the serial ports, one a line: name, available|busy|denied,
                                 and a text: why it cannot be opened, the device's description
  identify                       wait for the modem and print its model and version
  read [-o FILE]                 read the settings and write them as a .cfg (stdout by default)
  write FILE [--verify]          write a .cfg into the modem and store it there; --verify reads
                                 it back and fails on any difference
  reset [-o FILE]                restore the factory settings and write the read-back .cfg
  check FILE                     read the modem and list every setting that differs from FILE
  diff A B                       list every setting that differs between A and B, each a .cfg
                                 or a port (a name from the ports list or a /dev/... path)
  station FILE [--verify] [--report PATH] [--station NAME] [--operator NAME]
          [--serial-from stdin|prompt] [--require-version [&gt;=]V1.40] [--stop-after N]
          [--allow-missing] [--timeout SECONDS]
                                 production line: write FILE (read once, at start) into every
                                 modem that appears, START and PASS, FAIL, NO-ANSWER or
                                 INTERRUPTED per unit, until Ctrl+C
  report FILE... [--csv]         counts per station and shift of station reports, or CSV rows
  defaults --model ZM-21|ZM-23 [-o FILE]
                                 the factory .cfg of a model, without a modem
identify, read, write, reset and check need --port (a name from the ports list, or a path
to the device such as /dev/ttyUSB0 or /dev/serial/by-id/...). --port may be given several
times, or --all for every available port that answers: the ports are served at once, one
result line (or JSON object) each, and the exit code is the worst of theirs.

Exit codes:
  0    done; diff and check: no difference
  1    a command was given up after three tries, --verify found a difference,
       or diff and check found one
  2    usage error
  3    no modem answered within --timeout, or the modem stopped answering
  4    port error: no such port, busy, no permission, unplugged
  5    file error: unreadable file, file of no or of another model, unsupported modem
  130  interrupted by SIGINT, SIGTERM, SIGHUP or SIGPIPE (the modem is sent back to data mode
       first)</source>
        <translation>Reads, writes and factory-resets ZM-21 and ZM-23 radio modems from scripts and production lines,
with the same modem dialogue as the zmconf window.

Commands:
  ports                          list the serial ports, one a line: name, available|busy|denied,
                                 and a text: why it cannot be opened, the device's description
  identify                       wait for the modem and print its model and version
  read [-o FILE]                 read the settings and write them as a .cfg (stdout by default)
  write FILE [--verify]          write a .cfg into the modem and store it there; --verify reads
                                 it back and fails on any difference
  reset [-o FILE]                restore the factory settings and write the read-back .cfg
  check FILE                     read the modem and list every setting that differs from FILE
  diff A B                       list every setting that differs between A and B, each a .cfg
                                 or a port (a name from the ports list or a /dev/... path)
  station FILE [--verify] [--report PATH] [--station NAME] [--operator NAME]
          [--serial-from stdin|prompt] [--require-version [&gt;=]V1.40] [--stop-after N]
          [--allow-missing] [--timeout SECONDS]
                                 production line: write FILE (read once, at start) into every
                                 modem that appears, START and PASS, FAIL, NO-ANSWER or
                                 INTERRUPTED per unit, until Ctrl+C
  report FILE... [--csv]         counts per station and shift of station reports, or CSV rows
  defaults --model ZM-21|ZM-23 [-o FILE]
                                 the factory .cfg of a model, without a modem
identify, read, write, reset and check need --port (a name from the ports list, or a path
to the device such as /dev/ttyUSB0 or /dev/serial/by-id/...). --port may be given several
times, or --all for every available port that answers: the ports are served at once, one
result line (or JSON object) each, and the exit code is the worst of theirs.

Exit codes:
  0    done; diff and check: no difference
  1    a command was given up after three tries, --verify found a difference,
       or diff and check found one
  2    usage error
  3    no modem answered within --timeout, or the modem stopped answering
  4    port error: no such port, busy, no permission, unplugged
  5    file error: unreadable file, file of no or of another model, unsupported modem
  130  interrupted by SIGINT, SIGTERM, SIGHUP or SIGPIPE (the modem is sent back to data mode
       first)</translation>
    </message>
    <message>
        <source>  shift %1 (operator %2, %3 to %4): %5</source>
        <translation>  shift %1 (operator %2, %3 to %4): %5</translation>
    </message>
    <message>
        <source> (label %1)</source>
        <translation> (label %1)</translation>
    </message>
    <message>
        <source>%1 (and %2 more)</source>
        <translation>%1 (and %2 more)</translation>
    </message>
    <message>
        <source>%1 gone</source>
        <translation>%1 gone</translation>
    </message>
    <message>
        <source>%1 is claimed by %2; left alone</source>
        <translation>%1 is claimed by %2; left alone</translation>
    </message>
    <message>
        <source>%1 lacks %2 setting(s); not started (--allow-missing writes the model's factory values for them)</source>
        <translation>%1 lacks %2 setting(s); not started (--allow-missing writes the model's factory values for them)</translation>
    </message>
    <message>
        <source>%1 refused three times, reply &quot;%2&quot;</source>
        <translation>%1 refused three times, reply &quot;%2&quot;</translation>
    </message>
    <message>
        <source>%1 unanswered three times</source>
        <translation>%1 unanswered three times</translation>
    </message>
    <message>
        <source>%1 unit(s) failed one after another; the line is stopped</source>
        <translation>%1 unit(s) failed one after another; the line is stopped</translation>
    </message>
    <message>
        <source>%1 unit(s), %2 passed, %3 failed, %4 without answer, %5 interrupted; yield %6 %</source>
        <translation>%1 unit(s), %2 passed, %3 failed, %4 without answer, %5 interrupted; yield %6 %</translation>
    </message>
    <message>
        <source>%1 unit(s): %2 PASS, %3 FAIL, %4 NO-ANSWER, %5 INTERRUPTED</source>
        <translation>%1 unit(s): %2 PASS, %3 FAIL, %4 NO-ANSWER, %5 INTERRUPTED</translation>
    </message>
    <message>
        <source>%1: %2 found; scan its label</source>
        <translation>%1: %2 found; scan its label</translation>
    </message>
    <message>
        <source>%1: the unit stopped answering; the next one that answers is a new unit</source>
        <translation>%1: the unit stopped answering; the next one that answers is a new unit</translation>
    </message>
    <message>
        <source>%1: value %2 unknown to the %3</source>
        <translation>%1: value %2 unknown to the %3</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>, %1 started and never finished</source>
        <translation>, %1 started and never finished</translation>
    </message>
    <message>
        <source>--require-version wants a version such as V1.40 or &gt;=V1.40</source>
        <translation>--require-version wants a version such as V1.40 or &gt;=V1.40</translation>
    </message>
    <message>
        <source>--serial-from takes stdin or prompt</source>
        <translation>--serial-from takes stdin or prompt</translation>
    </message>
    <message>
        <source>--stop-after needs a number of units above 0</source>
        <translation>--stop-after needs a number of units above 0</translation>
    </message>
    <message>
        <source>; FAIL by cause: %1</source>
        <translation>; FAIL by cause: %1</translation>
    </message>
    <message>
        <source>; yield %1 %</source>
        <translation>; yield %1 %</translation>
    </message>
    <message>
        <source>&lt;command&gt; [FILE | A B | FILE...]</source>
        <translation>&lt;command&gt; [FILE | A B | FILE...]</translation>
    </message>
    <message>
        <source>a command was given up</source>
        <translation>a command was given up</translation>
    </message>
    <message>
        <source>all: %1</source>
        <translation>all: %1</translation>
    </message>
    <message>
        <source>another station</source>
        <translation>another station</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>cannot read %1: %2</translation>
    </message>
    <message>
        <source>cannot write the report %1: %2; not started</source>
        <translation>cannot write the report %1: %2; not started</translation>
    </message>
    <message>
        <source>cannot write the report %1: %2; stopping, no further unit is served</source>
        <translation>cannot write the report %1: %2; stopping, no further unit is served</translation>
    </message>
    <message>
        <source>failed: %1</source>
        <translation>failed: %1</translation>
    </message>
    <message>
        <source>firmware %1 found, %2 required</source>
        <translation>firmware %1 found, %2 required</translation>
    </message>
    <message>
        <source>interrupted by a signal</source>
        <translation>interrupted by a signal</translation>
    </message>
    <message>
        <source>model %1 found, the file is for %2</source>
        <translation>model %1 found, the file is for %2</translation>
    </message>
    <message>
        <source>n</source>
        <translation>n</translation>
    </message>
    <message>
        <source>no answer within %1 s</source>
        <translation>no answer within %1 s</translation>
    </message>
    <message>
        <source>no modem answered</source>
        <translation>no modem answered</translation>
    </message>
    <message>
        <source>no more labels on stdin; ending</source>
        <translation>no more labels on stdin; ending</translation>
    </message>
    <message>
        <source>port %1 is claimed by %2; it was not opened</source>
        <translation>port %1 is claimed by %2; it was not opened</translation>
    </message>
    <message>
        <source>ports, identify, read, write, reset, check, diff, station, report or defaults.</source>
        <translation>ports, identify, read, write, reset, check, diff, station, report or defaults.</translation>
    </message>
    <message>
        <source>profile SHA-256 %1, station %2</source>
        <translation>profile SHA-256 %1, station %2</translation>
    </message>
    <message>
        <source>report needs one or more station report FILEs</source>
        <translation>report needs one or more station report FILEs</translation>
    </message>
    <message>
        <source>report: %1 line(s) skipped, not whole</source>
        <translation>report: %1 line(s) skipped, not whole</translation>
    </message>
    <message>
        <source>report: one CSV row a unit.</source>
        <translation>report: one CSV row a unit.</translation>
    </message>
    <message>
        <source>signal %1, ending</source>
        <translation>signal %1, ending</translation>
    </message>
    <message>
        <source>station %1 (PID %2)</source>
        <translation>station %1 (PID %2)</translation>
    </message>
    <message>
        <source>station %1: %2</source>
        <translation>station %1: %2</translation>
    </message>
    <message>
        <source>station: FAIL a unit of other firmware (V1.40, or &gt;=V1.40).</source>
        <translation>station: FAIL a unit of other firmware (V1.40, or &gt;=V1.40).</translation>
    </message>
    <message>
        <source>station: read each unit's label (serial number) from stdin, one a line, in the order the units answer; prompt also asks for each on stderr.</source>
        <translation>station: read each unit's label (serial number) from stdin, one a line, in the order the units answer; prompt also asks for each on stderr.</translation>
    </message>
    <message>
        <source>station: start even though FILE lacks settings (they get the factory values).</source>
        <translation>station: start even though FILE lacks settings (they get the factory values).</translation>
    </message>
    <message>
        <source>station: stop the line after &lt;n&gt; units failed one after another.</source>
        <translation>station: stop the line after &lt;n&gt; units failed one after another.</translation>
    </message>
    <message>
        <source>station: the name the report gives this station (default: the host name).</source>
        <translation>station: the name the report gives this station (default: the host name).</translation>
    </message>
    <message>
        <source>station: the operator's name, in every report line.</source>
        <translation>station: the operator's name, in every report line.</translation>
    </message>
    <message>
        <source>the file could not be used</source>
        <translation>the file could not be used</translation>
    </message>
    <message>
        <source>the modem stopped answering</source>
        <translation>the modem stopped answering</translation>
    </message>
    <message>
        <source>the port could not be used</source>
        <translation>the port could not be used</translation>
    </message>
    <message>
        <source>the port was lost</source>
        <translation>the port was lost</translation>
    </message>
    <message>
        <source>unsupported model %1 found</source>
        <translation>unsupported model %1 found</translation>
    </message>
    <message>
        <source>version</source>
        <translation>version</translation>
    </message>
    <message>
        <source>writing %1 into every modem that appears, read back; Ctrl+C ends</source>
        <translation>writing %1 into every modem that appears, read back; Ctrl+C ends</translation>
    </message>
    <message>
        <source>writing %1 into every modem that appears; Ctrl+C ends</source>
        <translation>writing %1 into every modem that appears; Ctrl+C ends</translation>
    </message>
</context>
<context>
    <name>zmcli::CliSession</name>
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
<context>
    <name>zm::WorkGuard</name>
    <message>
        <source>Установить заводскую</source>
        <translation>Factory settings</translation>
    </message>
    <message>
        <source>Установить заводские настройки модема?
Настройки, записанные в модеме, будут заменены заводскими.</source>
        <translation>Restore the modem's factory settings?
The settings stored in the modem will be replaced by the factory ones.</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Настройки изменены и не сохранены, не записаны в модем.
Сохранить их в файл перед выходом?</source>
        <translation>The settings were changed and neither saved nor written to the modem.
Save them to a file before exiting?</translation>
    </message>
    <message>
        <source>Модем подключен: смена модели не отменяется</source>
        <translation>A modem is connected: a change of model cannot be undone</translation>
    </message>
    <message>
        <source>Ошибка!</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>Окно показывает настройки модема; значения из файла не применены.</source>
        <translation>The window shows the modem's settings; the file's values were not applied.</translation>
    </message>
    <message>
        <source>Подключен модем: </source>
        <translation>Modem connected: </translation>
    </message>
    <message>
        <source>Файл: </source>
        <translation>File: </translation>
    </message>
    <message>
        <source>Файл конфигурации другого модема</source>
        <translation>Configuration file of another modem</translation>
    </message>
    <message>
        <source>Повто&amp;рить</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>О&amp;тменить</source>
        <translation>&amp;Undo</translation>
    </message>
</context>
<context>
    <name>zm::SettingHelp</name>
    <message>
        <source>Скорость, с которой модем обменивается данными с подключенным к нему устройством (компьютером, контроллером) по последовательному интерфейсу, бит/с: от 50 до 57600. Она должна совпадать со скоростью порта этого устройства.
Заводская: 9600.</source>
        <translation>The speed at which the modem exchanges data with the device connected to it (a computer, a controller) over the serial interface, bit/s: 50 to 57600. It must match the speed of that device's port.
Factory: 9600.</translation>
    </message>
    <message>
        <source>Скорость передачи данных по радиоканалу, бит/с: 1200, 2400 или 4800.
Заводская: 1200.</source>
        <translation>The data rate over the radio channel: 1200, 2400 or 4800 bit/s.
Factory: 1200.</translation>
    </message>
    <message>
        <source>Уровень сигнала, который модем принимает от радиостанции, мВ: от 40 до 2000. Пункт «Соответствует радиостанции» связан с выходным напряжением: выбранный в одном из двух списков, он выбирается и в другом.
Заводское: «Соответствует радиостанции».</source>
        <translation>The level of the signal the modem takes from the radio station, mV: 40 to 2000. The item “As the radio station” is linked with the output voltage: chosen in either of the two lists, it is chosen in the other as well.
Factory: “As the radio station”.</translation>
    </message>
    <message>
        <source>Уровень сигнала, который модем подает на радиостанцию, мВ: от 850 (1700) до 100 (200). Пункт «Соответствует радиостанции» связан с входным напряжением: выбранный в одном из двух списков, он выбирается и в другом.
Заводское: «Соответствует радиостанции».</source>
        <translation>The level of the signal the modem gives to the radio station, mV: 850 (1700) down to 100 (200). The item “As the radio station” is linked with the input voltage: chosen in either of the two lists, it is chosen in the other as well.
Factory: “As the radio station”.</translation>
    </message>
    <message>
        <source>Длина кадра, которым модем передает данные в «прозрачном» режиме, байт: 16, 32, 64, 128 или 250. Выбирается только в «прозрачном» режиме обмена.
Заводская: 250.</source>
        <translation>The length of the frames in which the modem sends data in the “transparent” mode, bytes: 16, 32, 64, 128 or 250. It can be chosen only in the transparent exchange mode.
Factory: 250.</translation>
    </message>
    <message>
        <source>Как модем передает данные: «Прозрачный режим» (кадрами заданной длины) или «Буферизация кадров» (длина кадра тогда не выбирается).
Заводской: «Прозрачный режим».</source>
        <translation>How the modem passes data on: “Transparent mode” (in frames of the length set below) or “Frame buffering” (the frame length is then not chosen).
Factory: “Transparent mode”.</translation>
    </message>
    <message>
        <source>Последовательный интерфейс, по которому модем обменивается данными с устройством: RS-485 или RS-232. Управление RTS/CTS есть только у RS-232.
Заводской: RS-232.</source>
        <translation>The serial interface over which the modem exchanges data with the device: RS-485 or RS-232. RTS/CTS control exists only with RS-232.
Factory: RS-232.</translation>
    </message>
    <message>
        <source>Проверка четности каждого байта на последовательном интерфейсе: отсутствует, четность или нечетность. Должна совпадать с настройкой подключенного устройства.
Заводская: проверка отсутствует.</source>
        <translation>The parity check of every byte on the serial interface: none, even or odd. It must match the setting of the connected device.
Factory: no parity.</translation>
    </message>
    <message>
        <source>Управление потоком данных по линиям RTS и CTS последовательного интерфейса: включено (флажок стоит) или выключено. Доступно только с интерфейсом RS-232.
Заводское: выключено.</source>
        <translation>Flow control over the RTS and CTS lines of the serial interface: on (ticked) or off. Only with the RS-232 interface.
Factory: off.</translation>
    </message>
    <message>
        <source>Контроль ошибок: проверка включена или выключена. В окне этой настройки нет: ее значение читается из модема, записывается обратно и сохраняется в файле конфигурации.
Заводской: проверка включена.</source>
        <translation>Error control: the check is on or off. The window has no control for it: its value is read from the modem, written back and saved in the configuration file.
Factory: check on.</translation>
    </message>
    <message>
        <source>Время работы передатчика радиостанции: число от 0 до 255. В окне этой настройки нет: ее значение читается из модема, записывается обратно и сохраняется в файле конфигурации.
Заводское: 0.</source>
        <translation>Operating time of the radio station's transmitter: a number from 0 to 255. The window has no control for it: its value is read from the modem, written back and saved in the configuration file.
Factory: 0.</translation>
    </message>
    <message>
        <source>Время работы последовательного интерфейса: число от 0 до 255. В окне этой настройки нет: ее значение читается из модема, записывается обратно и сохраняется в файле конфигурации.
Заводское: 0.</source>
        <translation>Operating time of the serial interface: a number from 0 to 255. The window has no control for it: its value is read from the modem, written back and saved in the configuration file.
Factory: 0.</translation>
    </message>
    <message>
        <source>Время включения радиостанции, мс: от 0 до 1260 с шагом 20. Набранное число округляется до ближайшего шага (половина шага — вверх) по Enter, при выходе из поля и кнопками вверх/вниз. Вместо 0 показывается «Соответствует радиостанции».
Заводское: 0.</source>
        <translation>Switch-on time of the radio station, ms: 0 to 1260 in steps of 20. A typed number is rounded to the nearest step (half a step upwards) on Enter, on leaving the field and by the up/down buttons. 0 shows as “As the radio station”.
Factory: 0.</translation>
    </message>
    <message>
        <source>Разрешение обмена и список разрешенных адресов: «cо всеми» — модем обменивается с любой станцией; «c адресным листом» — только со станциями из списка. В список входит до 32 адресов от 1 до 254: наберите адрес и нажмите Enter, Delete удаляет выбранный.
Заводское: обмен со всеми, список пуст.</source>
        <translation>Exchange permission and the allowed address list: “with all” — the modem exchanges data with any station; “with the address list” — only with the stations on the list. The list takes up to 32 addresses from 1 to 254: type an address and press Enter; Delete removes the selected one.
Factory: exchange with all, the list empty.</translation>
    </message>
    <message>
        <source>Скорость, с которой модем обменивается данными с подключенным к нему устройством (компьютером, контроллером) по интерфейсу RS-232, бит/с: от 2400 до 57600. Она должна совпадать со скоростью порта этого устройства.
Заводская: 9600.</source>
        <translation>The speed at which the modem exchanges data with the device connected to it (a computer, a controller) over the RS-232 interface, bit/s: 2400 to 57600. It must match the speed of that device's port.
Factory: 9600.</translation>
    </message>
    <message>
        <source>Скорость передачи данных по радиоканалу, бит/с: 300, 1200, 2400, 4800 или 9600. У каждого адреса списка есть и своя скорость обмена.
Заводская: 1200.</source>
        <translation>The data rate over the radio channel: 300, 1200, 2400, 4800 or 9600 bit/s. Each address of the list has an exchange speed of its own as well.
Factory: 1200.</translation>
    </message>
    <message>
        <source>Уровень сигнала, который модем подает на радиостанцию, мВ: от 0 до 500 с шагом 10. Набранное число округляется до ближайшего шага (половина шага — вверх) по Enter, при выходе из поля и кнопками вверх/вниз. Вместо 0 показывается «Соответствует радиостанции».
Заводское: 0.</source>
        <translation>The level of the signal the modem gives to the radio station, mV: 0 to 500 in steps of 10. A typed number is rounded to the nearest step (half a step upwards) on Enter, on leaving the field and by the up/down buttons. 0 shows as “As the radio station”.
Factory: 0.</translation>
    </message>
    <message>
        <source>С кем модем обменивается данными: «cо всеми» — с любой станцией; «c адресным листом» — только со станциями из списка адресов.
Заводское: «cо всеми».</source>
        <translation>Whom the modem exchanges data with: “with all” — any station; “with the address list” — only the stations on the address list.
Factory: “with all”.</translation>
    </message>
    <message>
        <source>Как модем передает данные: «Прозрачный режим» или «Буферизация кадров».
Заводской: «Прозрачный режим».</source>
        <translation>How the modem passes data on: “Transparent mode” or “Frame buffering”.
Factory: “Transparent mode”.</translation>
    </message>
    <message>
        <source>Управление потоком данных по линиям RTS и CTS интерфейса RS-232: включено (флажок стоит) или выключено.
Заводское: включено.</source>
        <translation>Flow control over the RTS and CTS lines of the RS-232 interface: on (ticked) or off.
Factory: on.</translation>
    </message>
    <message>
        <source>Список разрешенных адресов: до 254 адресов станций от 1 до 254, у каждого своя скорость обмена (300, 1200, 2400, 4800 или 9600 бит/с). Он действует, когда разрешен обмен «c адресным листом». Наберите адрес и нажмите Enter, затем выберите скорость; Delete удаляет выбранный адрес.
Заводской: список пуст.</source>
        <translation>The allowed address list: up to 254 station addresses from 1 to 254, each with an exchange speed of its own (300, 1200, 2400, 4800 or 9600 bit/s). It applies while the exchange “with the address list” is chosen. Type an address and press Enter, then choose the speed; Delete removes the selected address.
Factory: the list empty.</translation>
    </message>
    <message>
        <source>У модема %1 этой настройки нет.</source>
        <translation>The %1 modem has no such setting.</translation>
    </message>
</context>
<context>
    <name>zmconf</name>
    <message>
        <source>zmconf: --lang принимает ru или en
</source>
        <translation>zmconf: --lang takes ru or en
</translation>
    </message>
    <message>
        <source>Конфигуратор радиомодемов ЗМ-21 и ЗМ-23.</source>
        <translation>Configurator for ZM-21 and ZM-23 radio modems.</translation>
    </message>
    <message>
        <source>Открыть при запуске последовательный порт &lt;имя&gt; (например, ttyUSB0); auto — найти модем.</source>
        <translation>Open serial port &lt;name&gt; at start (e.g. ttyUSB0); auto: find the modem.</translation>
    </message>
    <message>
        <source>имя</source>
        <translation>name</translation>
    </message>
    <message>
        <source>Язык окна: ru или en (по умолчанию по локали: русский для ru_*, C, POSIX или без локали, английский для любой другой).</source>
        <translation>Language of the window: ru or en (default: from the locale; Russian for ru_*, C, POSIX or none, English for any other).</translation>
    </message>
    <message>
        <source>файл</source>
        <translation>file</translation>
    </message>
    <message>
        <source>Открыть этот файл конфигурации (.cfg), когда окно будет показано.</source>
        <translation>Open this configuration file (.cfg) once the window is shown.</translation>
    </message>
    <message>
        <source>[файл]</source>
        <translation>[file]</translation>
    </message>
</context>
</TS>
