<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="ru">
<context>
    <name>TConfForm</name>
    <message>
        <source>Конфигуратор модемов ТАРН серии ЗМ</source>
        <translation>Конфигуратор модемов ТАРН серии ЗМ</translation>
    </message>
    <message>
        <source> &amp;Файл </source>
        <translation> &amp;Файл </translation>
    </message>
    <message>
        <source>&amp;Открыть конфигурацию</source>
        <translation>&amp;Открыть конфигурацию</translation>
    </message>
    <message>
        <source>&amp;Сохранить конфигурацию</source>
        <translation>&amp;Сохранить конфигурацию</translation>
    </message>
    <message>
        <source>&amp;Выход</source>
        <translation>&amp;Выход</translation>
    </message>
    <message>
        <source> По&amp;следние файлы </source>
        <translation> По&amp;следние файлы </translation>
    </message>
    <message>
        <source> &amp;Порт </source>
        <translation> &amp;Порт </translation>
    </message>
    <message>
        <source> &amp;Модем </source>
        <translation> &amp;Модем </translation>
    </message>
    <message>
        <source>ЗМ-2&amp;1</source>
        <translation>ЗМ-2&amp;1</translation>
    </message>
    <message>
        <source>ЗМ-2&amp;3</source>
        <translation>ЗМ-2&amp;3</translation>
    </message>
    <message>
        <source> &amp;Терминал </source>
        <translation> &amp;Терминал </translation>
    </message>
    <message>
        <source> О п&amp;рограмме </source>
        <translation> О п&amp;рограмме </translation>
    </message>
    <message>
        <source>Интерфейс радиостанции</source>
        <translation>Интерфейс радиостанции</translation>
    </message>
    <message>
        <source>Входное напряжение, мВ</source>
        <translation>Входное напряжение, мВ</translation>
    </message>
    <message>
        <source>Выходное напряжение, мВ</source>
        <translation>Выходное напряжение, мВ</translation>
    </message>
    <message>
        <source>Скорость обмена, бит/с</source>
        <translation>Скорость обмена, бит/с</translation>
    </message>
    <message>
        <source>Время включения, мсек</source>
        <translation>Время включения, мсек</translation>
    </message>
    <message>
        <source>Последовательный интерфейс</source>
        <translation>Последовательный интерфейс</translation>
    </message>
    <message>
        <source>Протокол</source>
        <translation>Протокол</translation>
    </message>
    <message>
        <source>Длина кадра, байт</source>
        <translation>Длина кадра, байт</translation>
    </message>
    <message>
        <source>Разрешение обмена</source>
        <translation>Разрешение обмена</translation>
    </message>
    <message>
        <source>cо всеми</source>
        <translation>cо всеми</translation>
    </message>
    <message>
        <source>c адресным листом</source>
        <translation>c адресным листом</translation>
    </message>
    <message>
        <source>Конфигурация модема</source>
        <translation>Конфигурация модема</translation>
    </message>
    <message>
        <source>&amp;Установить заводскую</source>
        <translation>&amp;Установить заводскую</translation>
    </message>
    <message>
        <source>Про&amp;читать</source>
        <translation>Про&amp;читать</translation>
    </message>
    <message>
        <source>&amp;Записать</source>
        <translation>&amp;Записать</translation>
    </message>
    <message>
        <source>&amp;Отключить модем</source>
        <translation>&amp;Отключить модем</translation>
    </message>
    <message>
        <source>Модем не подключен</source>
        <translation>Модем не подключен</translation>
    </message>
    <message>
        <source>Состояние модема</source>
        <translation>Состояние модема</translation>
    </message>
    <message>
        <source>Порт:</source>
        <translation>Порт:</translation>
    </message>
    <message>
        <source>Не выбран</source>
        <translation>Не выбран</translation>
    </message>
    <message>
        <source>Тип модема:</source>
        <translation>Тип модема:</translation>
    </message>
    <message>
        <source>Состояние:</source>
        <translation>Состояние:</translation>
    </message>
    <message>
        <source>Ошибка!</source>
        <translation>Ошибка!</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source> Конфигуратор модемов серии ЗМ
              (версия 1.4)

Поддерживаемые модемы:
ЗМ-21     (версии 1.4 и ниже)
ЗМ-23     (версии 1.8)

</source>
        <translation> Конфигуратор модемов серии ЗМ
              (версия 1.4)

Поддерживаемые модемы:
ЗМ-21     (версии 1.4 и ниже)
ЗМ-23     (версии 1.8)

</translation>
    </message>
</context>
<context>
    <name>TSerialDevice</name>
    <message>
        <source>Не выбран</source>
        <translation>Не выбран</translation>
    </message>
    <message>
        <source>
Добавьте пользователя в группу dialout (sudo usermod -aG dialout $USER) и войдите в систему заново.</source>
        <translation>
Добавьте пользователя в группу dialout (sudo usermod -aG dialout $USER) и войдите в систему заново.</translation>
    </message>
    <message>
        <source>Невозможно открыть порт </source>
        <translation>Невозможно открыть порт </translation>
    </message>
    <message>
        <source>Ошибка!</source>
        <translation>Ошибка!</translation>
    </message>
    <message>
        <source>: ожидание</source>
        <translation>: ожидание</translation>
    </message>
    <message>
        <source>Порт </source>
        <translation>Порт </translation>
    </message>
    <message>
        <source> пропал. Когда это устройство появится снова, порт будет открыт с теми же настройками.</source>
        <translation> пропал. Когда это устройство появится снова, порт будет открыт с теми же настройками.</translation>
    </message>
    <message>
        <source>Порты проверяются каждые 2 с: система не дала следить за устройствами.</source>
        <translation>Порты проверяются каждые 2 с: система не дала следить за устройствами.</translation>
    </message>
</context>
<context>
    <name>TTerminalForm</name>
    <message>
        <source>Терминал</source>
        <translation>Терминал</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>&amp;Шестнадцатеричный вид</source>
        <translation>&amp;Шестнадцатеричный вид</translation>
    </message>
    <message>
        <source>Метки &amp;времени</source>
        <translation>Метки &amp;времени</translation>
    </message>
    <message>
        <source>Скрыть &amp;опросы модема</source>
        <translation>Скрыть &amp;опросы модема</translation>
    </message>
    <message>
        <source>&amp;Конец строки</source>
        <translation>&amp;Конец строки</translation>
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
        <translation>&amp;Без конца строки</translation>
    </message>
    <message>
        <source>&amp;Предел обмена…</source>
        <translation>&amp;Предел обмена…</translation>
    </message>
    <message>
        <source>&amp;Сохранить обмен…</source>
        <translation>&amp;Сохранить обмен…</translation>
    </message>
    <message>
        <source>&amp;Записывать обмен в файл…</source>
        <translation>&amp;Записывать обмен в файл…</translation>
    </message>
    <message>
        <source>Предел обмена</source>
        <translation>Предел обмена</translation>
    </message>
    <message>
        <source> КБ</source>
        <translation> КБ</translation>
    </message>
    <message>
        <source>без предела</source>
        <translation>без предела</translation>
    </message>
    <message>
        <source>&amp;Хранить не больше:</source>
        <translation>&amp;Хранить не больше:</translation>
    </message>
    <message>
        <source>Старые строки уходят из окна, из истории
и из сохраняемого обмена.</source>
        <translation>Старые строки уходят из окна, из истории
и из сохраняемого обмена.</translation>
    </message>
    <message>
        <source>Сохранить обмен</source>
        <translation>Сохранить обмен</translation>
    </message>
    <message>
        <source>Журналы обмена (*.log);;Все файлы (*)</source>
        <translation>Журналы обмена (*.log);;Все файлы (*)</translation>
    </message>
    <message>
        <source>Не удалось сохранить обмен в файл %1:
%2</source>
        <translation>Не удалось сохранить обмен в файл %1:
%2</translation>
    </message>
    <message>
        <source>Записывать обмен в файл</source>
        <translation>Записывать обмен в файл</translation>
    </message>
    <message>
        <source>Не удалось открыть файл %1:
%2</source>
        <translation>Не удалось открыть файл %1:
%2</translation>
    </message>
    <message>
        <source>Запись обмена в файл %1 остановлена:
%2</source>
        <translation>Запись обмена в файл %1 остановлена:
%2</translation>
    </message>
    <message>
        <source>%1 — запись в %2</source>
        <translation>%1 — запись в %2</translation>
    </message>
</context>
<context>
    <name>zm::AddressGrid</name>
    <message>
        <source>  Адрес</source>
        <translation>  Адрес</translation>
    </message>
    <message>
        <source>   Скорость</source>
        <translation>   Скорость</translation>
    </message>
    <message>
        <source>Не более 32 адресов, диапазон адресов 1-254</source>
        <translation>Не более 32 адресов, диапазон адресов 1-254</translation>
    </message>
    <message>
        <source>Разрешение сетевого обмена</source>
        <translation>Разрешение сетевого обмена</translation>
    </message>
    <message>
        <source>Установка индивидуальной скорости обмена</source>
        <translation>Установка индивидуальной скорости обмена</translation>
    </message>
</context>
<context>
    <name>zm::AddressParam</name>
    <message>
        <source>Адрес уже есть в списке: </source>
        <translation>Адрес уже есть в списке: </translation>
    </message>
    <message>
        <source>Диапазон адресов 1-254</source>
        <translation>Диапазон адресов 1-254</translation>
    </message>
    <message>
        <source>Максимальное количество адресов: </source>
        <translation>Максимальное количество адресов: </translation>
    </message>
    <message>
        <source>Неверный параметр</source>
        <translation>Неверный параметр</translation>
    </message>
    <message>
        <source>Ошибка!</source>
        <translation>Ошибка!</translation>
    </message>
</context>
<context>
    <name>zm::CompareCommands</name>
    <message>
        <source>Модем </source>
        <translation>Модем </translation>
    </message>
    <message>
        <source>Различий нет.</source>
        <translation>Различий нет.</translation>
    </message>
    <message>
        <source>Параметр</source>
        <translation>Параметр</translation>
    </message>
    <message>
        <source>Модель</source>
        <translation>Модель</translation>
    </message>
    <message>
        <source>%1, адрес %2</source>
        <translation>%1, адрес %2</translation>
    </message>
    <message>
        <source>не в списке</source>
        <translation>не в списке</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>нет</translation>
    </message>
    <message>
        <source>в списке (%1)</source>
        <translation>в списке (%1)</translation>
    </message>
    <message>
        <source>Сравнить с &amp;файлом...</source>
        <translation>Сравнить с &amp;файлом...</translation>
    </message>
    <message>
        <source>Сравнить с &amp;модемом</source>
        <translation>Сравнить с &amp;модемом</translation>
    </message>
    <message>
        <source>Проверять &amp;после записи</source>
        <translation>Проверять &amp;после записи</translation>
    </message>
    <message>
        <source>Сравнить с файлом</source>
        <translation>Сравнить с файлом</translation>
    </message>
    <message>
        <source>Файлы конфигурации (*.cfg);;Все файлы (*)</source>
        <translation>Файлы конфигурации (*.cfg);;Все файлы (*)</translation>
    </message>
    <message>
        <source>Сравнение с файлом</source>
        <translation>Сравнение с файлом</translation>
    </message>
    <message>
        <source>Окно</source>
        <translation>Окно</translation>
    </message>
    <message>
        <source>Сравнение с модемом</source>
        <translation>Сравнение с модемом</translation>
    </message>
    <message>
        <source>Модем не принял параметры</source>
        <translation>Модем не принял параметры</translation>
    </message>
    <message>
        <source>Записано</source>
        <translation>Записано</translation>
    </message>
    <message>
        <source>Отличия от &amp;заводских</source>
        <translation>Отличия от &amp;заводских</translation>
    </message>
    <message>
        <source>Отличия от заводских</source>
        <translation>Отличия от заводских</translation>
    </message>
    <message>
        <source>Заводские</source>
        <translation>Заводские</translation>
    </message>
</context>
<context>
    <name>zm::ConfigFile</name>
    <message>
        <source>Ошибка!</source>
        <translation>Ошибка!</translation>
    </message>
    <message>
        <source>Ошибка открытия файла конфигурации</source>
        <translation>Ошибка открытия файла конфигурации</translation>
    </message>
    <message>
        <source>Файл пустой</source>
        <translation>Файл пустой</translation>
    </message>
    <message>
        <source>Файл конфигурации другого модема</source>
        <translation>Файл конфигурации другого модема</translation>
    </message>
    <message>
        <source>Неизвестный файл конфигурации</source>
        <translation>Неизвестный файл конфигурации</translation>
    </message>
    <message>
        <source>Внимание!</source>
        <translation>Внимание!</translation>
    </message>
    <message>
        <source>модель не указана</source>
        <translation>модель не указана</translation>
    </message>
    <message>
        <source>Файл: %1, модем: %2</source>
        <translation>Файл: %1, модем: %2</translation>
    </message>
</context>
<context>
    <name>zm::ConfigFileCommands</name>
    <message>
        <source>Открыть файл с конфигурацией</source>
        <translation>Открыть файл с конфигурацией</translation>
    </message>
    <message>
        <source>Сохранить конфигурацию в файл</source>
        <translation>Сохранить конфигурацию в файл</translation>
    </message>
    <message>
        <source>Не удалось сохранить файл конфигурации

</source>
        <translation>Не удалось сохранить файл конфигурации

</translation>
    </message>
    <message>
        <source>Ошибка!</source>
        <translation>Ошибка!</translation>
    </message>
    <message>
        <source>Имя файла содержит перевод строки, поэтому файл не добавлен в список последних файлов:

%1</source>
        <translation>Имя файла содержит перевод строки, поэтому файл не добавлен в список последних файлов:

%1</translation>
    </message>
    <message>
        <source>Путь к файлу длиннее %2 байт: он остаётся в списке последних файлов до выхода из программы, но сохранить его в списке нельзя:

%1</source>
        <translation>Путь к файлу длиннее %2 байт: он остаётся в списке последних файлов до выхода из программы, но сохранить его в списке нельзя:

%1</translation>
    </message>
    <message>
        <source>Внимание!</source>
        <translation>Внимание!</translation>
    </message>
    <message>
        <source>Conguration files (*.cfg)</source>
        <translation>Conguration files (*.cfg)</translation>
    </message>
</context>
<context>
    <name>zm::DeviceMap</name>
    <message>
        <source>занят</source>
        <translation>занят</translation>
    </message>
    <message>
        <source>нет доступа</source>
        <translation>нет доступа</translation>
    </message>
    <message>
        <source> — группа </source>
        <translation> — группа </translation>
    </message>
    <message>
        <source> (войдите в систему заново)</source>
        <translation> (войдите в систему заново)</translation>
    </message>
    <message>
        <source>его нет</source>
        <translation>его нет</translation>
    </message>
    <message>
        <source>папка</source>
        <translation>папка</translation>
    </message>
    <message>
        <source>обычный файл</source>
        <translation>обычный файл</translation>
    </message>
    <message>
        <source>канал FIFO</source>
        <translation>канал FIFO</translation>
    </message>
    <message>
        <source>сокет</source>
        <translation>сокет</translation>
    </message>
    <message>
        <source>блочное устройство</source>
        <translation>блочное устройство</translation>
    </message>
    <message>
        <source>устройство, не являющееся терминалом</source>
        <translation>устройство, не являющееся терминалом</translation>
    </message>
    <message>
        <source> — не терминал (</source>
        <translation> — не терминал (</translation>
    </message>
    <message>
        <source>); порт должен вести к последовательному порту или псевдотерминалу, в него ничего не записано.</source>
        <translation>); порт должен вести к последовательному порту или псевдотерминалу, в него ничего не записано.</translation>
    </message>
</context>
<context>
    <name>zm::FindModem</name>
    <message>
        <source>Поиск модема</source>
        <translation>Поиск модема</translation>
    </message>
    <message>
        <source>%1 на порту %2</source>
        <translation>%1 на порту %2</translation>
    </message>
    <message>
        <source>&amp;Найти модем</source>
        <translation>&amp;Найти модем</translation>
    </message>
    <message>
        <source>Модем не найден</source>
        <translation>Модем не найден</translation>
    </message>
    <message>
        <source>Свободных портов нет.</source>
        <translation>Свободных портов нет.</translation>
    </message>
    <message>
        <source>Опрошены порты: %1.</source>
        <translation>Опрошены порты: %1.</translation>
    </message>
    <message>
        <source>Найден модем %1.</source>
        <translation>Найден модем %1.</translation>
    </message>
    <message>
        <source>Найдено модемов: %1. Выберите один:</source>
        <translation>Найдено модемов: %1. Выберите один:</translation>
    </message>
    <message>
        <source>Порт выбирается в меню «Порт» (там же «Найти модем»).</source>
        <translation>Порт выбирается в меню «Порт» (там же «Найти модем»).</translation>
    </message>
</context>
<context>
    <name>zm::ModemDialogue</name>
    <message>
        <source>    Подключите модем               </source>
        <translation>    Подключите модем               </translation>
    </message>
    <message>
        <source>Ожидание подключения модема</source>
        <translation>Ожидание подключения модема</translation>
    </message>
    <message>
        <source>Обработка ошибки...</source>
        <translation>Обработка ошибки...</translation>
    </message>
    <message>
        <source>Модем отключен</source>
        <translation>Модем отключен</translation>
    </message>
    <message>
        <source>Чтение конфигурации</source>
        <translation>Чтение конфигурации</translation>
    </message>
    <message>
        <source>Сброс настроек</source>
        <translation>Сброс настроек</translation>
    </message>
    <message>
        <source>Запись конфигурации</source>
        <translation>Запись конфигурации</translation>
    </message>
    <message>
        <source>Передача параметров</source>
        <translation>Передача параметров</translation>
    </message>
    <message>
        <source>Сброс не завершен</source>
        <translation>Сброс не завершен</translation>
    </message>
    <message>
        <source>Запись не завершена</source>
        <translation>Запись не завершена</translation>
    </message>
    <message>
        <source>Модем готов</source>
        <translation>Модем готов</translation>
    </message>
    <message>
        <source>осталось %1 с</source>
        <translation>осталось %1 с</translation>
    </message>
    <message>
        <source>Записано</source>
        <translation>Записано</translation>
    </message>
    <message>
        <source>Прочитано</source>
        <translation>Прочитано</translation>
    </message>
    <message>
        <source>Проверено</source>
        <translation>Проверено</translation>
    </message>
    <message>
        <source>Сброшено</source>
        <translation>Сброшено</translation>
    </message>
    <message>
        <source>Параметры не приняты</source>
        <translation>Параметры не приняты</translation>
    </message>
</context>
<context>
    <name>zm::ModemSession</name>
    <message>
        <source>Порт </source>
        <translation>Порт </translation>
    </message>
    <message>
        <source> не найден</source>
        <translation> не найден</translation>
    </message>
    <message>
        <source>Ошибка!</source>
        <translation>Ошибка!</translation>
    </message>
</context>
<context>
    <name>zm::OperationView</name>
    <message>
        <source>Стоп</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Остановить после команды, что уже отправлена (Esc)</source>
        <translation>Остановить после команды, что уже отправлена (Esc)</translation>
    </message>
</context>
<context>
    <name>zm::OutcomeText</name>
    <message>
        <source>Чтение конфигурации</source>
        <translation>Чтение конфигурации</translation>
    </message>
    <message>
        <source>Запись конфигурации</source>
        <translation>Запись конфигурации</translation>
    </message>
    <message>
        <source>Сброс настроек</source>
        <translation>Сброс настроек</translation>
    </message>
    <message>
        <source>Ошибка!</source>
        <translation>Ошибка!</translation>
    </message>
    <message>
        <source>Не указан СОМ-порт</source>
        <translation>Не указан СОМ-порт</translation>
    </message>
    <message>
        <source>Операция прервана!

Восстановить соединение?</source>
        <translation>Операция прервана!

Восстановить соединение?</translation>
    </message>
    <message>
        <source>Восстановить соединение?</source>
        <translation>Восстановить соединение?</translation>
    </message>
    <message>
        <source>Отсутствует связь с модемом</source>
        <translation>Отсутствует связь с модемом</translation>
    </message>
    <message>
        <source>    Ошибка выполнения команды!
    </source>
        <translation>    Ошибка выполнения команды!
    </translation>
    </message>
    <message>
        <source>

Пожалуйста, свяжитесь с разработчиком
        см. файл </source>
        <translation>

Пожалуйста, свяжитесь с разработчиком
        см. файл </translation>
    </message>
    <message>
        <source>Команда игнорирована

Продолжить операцию?   </source>
        <translation>Команда игнорирована

Продолжить операцию?   </translation>
    </message>
    <message>
        <source>Ошибка выполнения команды!</source>
        <translation>Ошибка выполнения команды!</translation>
    </message>
    <message>
        <source>  Обнаруженный модем </source>
        <translation>  Обнаруженный модем </translation>
    </message>
    <message>
        <source>

программой не поддерживается</source>
        <translation>

программой не поддерживается</translation>
    </message>
    <message>
        <source>Ошибка подключения модема!</source>
        <translation>Ошибка подключения модема!</translation>
    </message>
    <message>
        <source>Порт </source>
        <translation>Порт </translation>
    </message>
    <message>
        <source> отключен!</source>
        <translation> отключен!</translation>
    </message>
    <message>
        <source> отключен!

Операция прервана!</source>
        <translation> отключен!

Операция прервана!</translation>
    </message>
    <message>
        <source>Модем не ответил на команду</source>
        <translation>Модем не ответил на команду</translation>
    </message>
    <message>
        <source>Модем отказал без слов</source>
        <translation>Модем отказал без слов</translation>
    </message>
    <message>
        <source>Модем отказал: %1</source>
        <translation>Модем отказал: %1</translation>
    </message>
</context>
<context>
    <name>zm::PortMenu</name>
    <message>
        <source>Отключен</source>
        <translation>Отключен</translation>
    </message>
    <message>
        <source>ожидание</source>
        <translation>ожидание</translation>
    </message>
</context>
<context>
    <name>zm::SafeFile</name>
    <message>
        <source>Файл не найден.</source>
        <translation>Файл не найден.</translation>
    </message>
    <message>
        <source>Папка не существует.</source>
        <translation>Папка не существует.</translation>
    </message>
    <message>
        <source>Это папка, а не файл.</source>
        <translation>Это папка, а не файл.</translation>
    </message>
    <message>
        <source>Это именованный канал (FIFO), а не файл.</source>
        <translation>Это именованный канал (FIFO), а не файл.</translation>
    </message>
    <message>
        <source>Это файл устройства, а не обычный файл.</source>
        <translation>Это файл устройства, а не обычный файл.</translation>
    </message>
    <message>
        <source>Это сокет, а не файл.</source>
        <translation>Это сокет, а не файл.</translation>
    </message>
    <message>
        <source>Это не обычный файл.</source>
        <translation>Это не обычный файл.</translation>
    </message>
    <message>
        <source>%1 — символическая ссылка пользователя %2 в папке, открытой на запись всем. По такой ссылке запись не выполняется: она заменила бы чужой файл.</source>
        <translation>%1 — символическая ссылка пользователя %2 в папке, открытой на запись всем. По такой ссылке запись не выполняется: она заменила бы чужой файл.</translation>
    </message>
    <message>
        <source>Папка доступна только для чтения: в ней нельзя создать файл.</source>
        <translation>Папка доступна только для чтения: в ней нельзя создать файл.</translation>
    </message>
    <message>
        <source>Диск смонтирован только для чтения.</source>
        <translation>Диск смонтирован только для чтения.</translation>
    </message>
    <message>
        <source>На диске нет места (или исчерпана квота).</source>
        <translation>На диске нет места (или исчерпана квота).</translation>
    </message>
    <message>
        <source>Нет прав на запись в этот файл.</source>
        <translation>Нет прав на запись в этот файл.</translation>
    </message>
    <message>
        <source>Нет прав на чтение этого файла.</source>
        <translation>Нет прав на чтение этого файла.</translation>
    </message>
    <message>
        <source>Из этого канала (FIFO) никто не читает.</source>
        <translation>Из этого канала (FIFO) никто не читает.</translation>
    </message>
    <message>
        <source>Файл больше %1 байт.</source>
        <translation>Файл больше %1 байт.</translation>
    </message>
    <message>
        <source>Получатель не принимает данные.</source>
        <translation>Получатель не принимает данные.</translation>
    </message>
</context>
<context>
    <name>zm::SettingsText</name>
    <message>
        <source>, строка </source>
        <translation>, строка </translation>
    </message>
    <message>
        <source>Модем сообщил значения</source>
        <translation>Модем сообщил значения</translation>
    </message>
    <message>
        <source>В файле </source>
        <translation>В файле </translation>
    </message>
    <message>
        <source> есть значения</source>
        <translation> есть значения</translation>
    </message>
    <message>
        <source>, которых нет у модели </source>
        <translation>, которых нет у модели </translation>
    </message>
    <message>
        <source>

Эти параметры сохранили прежние значения.</source>
        <translation>

Эти параметры сохранили прежние значения.</translation>
    </message>
    <message>
        <source> нет параметров:

</source>
        <translation> нет параметров:

</translation>
    </message>
    <message>
        <source>

Они сохранили прежние значения.</source>
        <translation>

Они сохранили прежние значения.</translation>
    </message>
</context>
<context>
    <name>zm::params</name>
    <message>
        <source>Список разрешенных адресов</source>
        <translation>Список разрешенных адресов</translation>
    </message>
    <message>
        <source>Соответствует радиостанции</source>
        <translation>Соответствует радиостанции</translation>
    </message>
    <message>
        <source>&quot;Прозрачный режим&quot;</source>
        <translation>&quot;Прозрачный режим&quot;</translation>
    </message>
    <message>
        <source>Буферизация кадров</source>
        <translation>Буферизация кадров</translation>
    </message>
    <message>
        <source>Проверка отсутствует</source>
        <translation>Проверка отсутствует</translation>
    </message>
    <message>
        <source>Проверка четности</source>
        <translation>Проверка четности</translation>
    </message>
    <message>
        <source>Проверка нечетности</source>
        <translation>Проверка нечетности</translation>
    </message>
    <message>
        <source>Управление RTS/CTS выключено</source>
        <translation>Управление RTS/CTS выключено</translation>
    </message>
    <message>
        <source>Управление RTS/CTS включено</source>
        <translation>Управление RTS/CTS включено</translation>
    </message>
    <message>
        <source>Проверка выключена</source>
        <translation>Проверка выключена</translation>
    </message>
    <message>
        <source>Проверка вкючена</source>
        <translation>Проверка вкючена</translation>
    </message>
    <message>
        <source>cо всеми</source>
        <translation>cо всеми</translation>
    </message>
    <message>
        <source>c адресным листом</source>
        <translation>c адресным листом</translation>
    </message>
    <message>
        <source>Скорость обмена по последовательному интерфейсу</source>
        <translation>Скорость обмена по последовательному интерфейсу</translation>
    </message>
    <message>
        <source>Скорость обмена по радиоканалу</source>
        <translation>Скорость обмена по радиоканалу</translation>
    </message>
    <message>
        <source>Входное напряжение интерфейса радиостанции</source>
        <translation>Входное напряжение интерфейса радиостанции</translation>
    </message>
    <message>
        <source>Выходное напряжение интерфейса радиостанции</source>
        <translation>Выходное напряжение интерфейса радиостанции</translation>
    </message>
    <message>
        <source>Длина кадра в &quot;прозрачном&quot; режиме</source>
        <translation>Длина кадра в &quot;прозрачном&quot; режиме</translation>
    </message>
    <message>
        <source>Режим обмена</source>
        <translation>Режим обмена</translation>
    </message>
    <message>
        <source>Активный интерфейс</source>
        <translation>Активный интерфейс</translation>
    </message>
    <message>
        <source>Контроль четности</source>
        <translation>Контроль четности</translation>
    </message>
    <message>
        <source>Управление RTS/CTS</source>
        <translation>Управление RTS/CTS</translation>
    </message>
    <message>
        <source>Контроль ошибок</source>
        <translation>Контроль ошибок</translation>
    </message>
    <message>
        <source>Время работы передатчика радиостанции</source>
        <translation>Время работы передатчика радиостанции</translation>
    </message>
    <message>
        <source>Время работы последовательного интерфейса</source>
        <translation>Время работы последовательного интерфейса</translation>
    </message>
    <message>
        <source>Время включения радиостанции</source>
        <translation>Время включения радиостанции</translation>
    </message>
    <message>
        <source>Разрешение обмена</source>
        <translation>Разрешение обмена</translation>
    </message>
</context>
<context>
    <name>zmcli::Cli</name>
    <message>
        <source>zmconf-cli for this port ended abnormally</source>
        <translation>zmconf-cli для этого порта завершился аварийно</translation>
    </message>
    <message>
        <source>(answered No)</source>
        <translation>(ответ: Нет)</translation>
    </message>
    <message>
        <source>(answered Yes)</source>
        <translation>(ответ: Да)</translation>
    </message>
    <message>
        <source>(answered Yes: %1)</source>
        <translation>(ответ: Да, задан %1)</translation>
    </message>
    <message>
        <source>(answered No: %1)</source>
        <translation>(ответ: Нет, задан %1)</translation>
    </message>
    <message>
        <source>%1 holds values the %2 does not have; nothing was sent</source>
        <translation>в файле %1 есть значения, которых нет у модели %2; в модем ничего не отправлено</translation>
    </message>
    <message>
        <source>file: %1, modem: %2</source>
        <translation>файл: %1, модем: %2</translation>
    </message>
    <message>
        <source>no modem answered on port %1 within %2 s</source>
        <translation>модем на порту %1 не ответил за %2 с</translation>
    </message>
    <message>
        <source>no configuration written: the modem holds values the %1 does not have</source>
        <translation>конфигурация не записана: в модеме есть значения, которых нет у модели %1</translation>
    </message>
    <message>
        <source>cannot write the configuration to stdout</source>
        <translation>не удалось вывести конфигурацию в stdout</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>не удалось записать файл %1: %2</translation>
    </message>
    <message>
        <source>verify: %1 (%2): written %3, read back %4</source>
        <translation>verify: %1 (%2): записано %3, прочитано %4</translation>
    </message>
    <message>
        <source>verify: %1 setting(s) differ</source>
        <translation>verify: не совпало параметров: %1</translation>
    </message>
    <message>
        <source>interrupted by signal %1</source>
        <translation>прервано сигналом %1</translation>
    </message>
    <message>
        <source>%1 holds values the %2 does not have</source>
        <translation>в файле %1 есть значения, которых нет у модели %2</translation>
    </message>
    <message>
        <source>%1 difference(s): %2</source>
        <translation>различия (%1): %2</translation>
    </message>
    <message>
        <source>%1 settings read</source>
        <translation>прочитано параметров: %1</translation>
    </message>
    <message>
        <source>written and stored, read back the same</source>
        <translation>записано и сохранено, при чтении совпало</translation>
    </message>
    <message>
        <source>written and stored</source>
        <translation>записано и сохранено</translation>
    </message>
    <message>
        <source>factory settings restored</source>
        <translation>восстановлены заводские настройки</translation>
    </message>
    <message>
        <source>no difference</source>
        <translation>различий нет</translation>
    </message>
    <message>
        <source>no port is available</source>
        <translation>нет доступных портов</translation>
    </message>
    <message>
        <source>no modem answered on any available port</source>
        <translation>ни на одном доступном порту модем не ответил</translation>
    </message>
    <message>
        <source>%1: %2 written and stored, read back the same</source>
        <translation>%1: %2 — конфигурация записана и сохранена, при чтении совпала</translation>
    </message>
    <message>
        <source>%1: %2 written and stored</source>
        <translation>%1: %2 — конфигурация записана и сохранена</translation>
    </message>
    <message>
        <source>Serial port &lt;name&gt; from the ports list (e.g. ttyUSB0), or the device's path (/dev/ttyUSB0, /dev/serial/by-id/...); may be given several times.</source>
        <translation>Последовательный порт &lt;имя&gt; из списка ports (например, ttyUSB0) или путь к устройству (/dev/ttyUSB0, /dev/serial/by-id/...); можно указать несколько раз.</translation>
    </message>
    <message>
        <source>name</source>
        <translation>имя</translation>
    </message>
    <message>
        <source>Every available port whose modem answers.</source>
        <translation>Все доступные порты, на которых отвечает модем.</translation>
    </message>
    <message>
        <source>Write the .cfg to &lt;file&gt; instead of stdout; {port} in it stands for the port's name.</source>
        <translation>Записать .cfg в &lt;файл&gt;, а не в stdout; {port} в имени файла заменяется именем порта.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>файл</translation>
    </message>
    <message>
        <source>write, station: read the settings back and compare.</source>
        <translation>write, station: после записи прочитать параметры и сравнить.</translation>
    </message>
    <message>
        <source>identify, read, write, reset, check, diff: print one JSON object a port on stdout.</source>
        <translation>identify, read, write, reset, check, diff: выводить в stdout по одному объекту JSON на порт.</translation>
    </message>
    <message>
        <source>station: append one JSON line a unit to &lt;file&gt;.</source>
        <translation>station: дописывать в &lt;файл&gt; по одной строке JSON на модем.</translation>
    </message>
    <message>
        <source>defaults: ZM-21 or ZM-23.</source>
        <translation>defaults: ZM-21 или ZM-23.</translation>
    </message>
    <message>
        <source>model</source>
        <translation>модель</translation>
    </message>
    <message>
        <source>How long to wait for the modem to answer (default 10).</source>
        <translation>Сколько ждать ответа модема (по умолчанию 10).</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>секунды</translation>
    </message>
    <message>
        <source>Go on with the next command when one is given up (the exit code is still 1).</source>
        <translation>Продолжать операцию, если команда игнорирована (код завершения всё равно 1).</translation>
    </message>
    <message>
        <source>No progress line and no success line on stderr.</source>
        <translation>Не выводить в stderr строку хода операции и сообщение об успехе.</translation>
    </message>
    <message>
        <source>Language of the messages: ru or en (default: from the locale; Russian for ru_*, C, POSIX or none, English for any other).</source>
        <translation>Язык сообщений: ru или en (по умолчанию по локали: русский для ru_*, C, POSIX или если локаль не задана, английский для любой другой).</translation>
    </message>
    <message>
        <source>command</source>
        <translation>команда</translation>
    </message>
    <message>
        <source>Try 'zmconf-cli --help'.</source>
        <translation>Справка: «zmconf-cli --help».</translation>
    </message>
    <message>
        <source>cannot write stdout</source>
        <translation>не удалось записать в stdout</translation>
    </message>
    <message>
        <source>--lang takes ru or en</source>
        <translation>для --lang допустимы ru или en</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>не указана команда</translation>
    </message>
    <message>
        <source>%1 needs the .cfg FILE to write</source>
        <translation>%1: не указан ФАЙЛ .cfg для записи</translation>
    </message>
    <message>
        <source>%1 needs the .cfg FILE to compare with</source>
        <translation>%1: не указан ФАЙЛ .cfg для сравнения</translation>
    </message>
    <message>
        <source>diff needs two sides: A B, each a .cfg FILE or a port</source>
        <translation>diff: нужны две стороны A B, каждая — ФАЙЛ .cfg или порт</translation>
    </message>
    <message>
        <source>unexpected argument '%1'</source>
        <translation>лишний аргумент «%1»</translation>
    </message>
    <message>
        <source>unknown command '%1'</source>
        <translation>неизвестная команда «%1»</translation>
    </message>
    <message>
        <source>--%1 does not apply to %2</source>
        <translation>--%1 неприменим к команде %2</translation>
    </message>
    <message>
        <source>defaults needs --model ZM-21 or --model ZM-23</source>
        <translation>defaults: нужен --model ZM-21 или --model ZM-23</translation>
    </message>
    <message>
        <source>--port needs a NAME</source>
        <translation>--port: не указано ИМЯ порта</translation>
    </message>
    <message>
        <source>--timeout needs a number of seconds above 0</source>
        <translation>--timeout: нужно число секунд больше 0</translation>
    </message>
    <message>
        <source>--all and --port exclude each other</source>
        <translation>--all и --port несовместимы</translation>
    </message>
    <message>
        <source>%1 needs --port NAME</source>
        <translation>%1: нужен --port ИМЯ</translation>
    </message>
    <message>
        <source>%1 on several ports needs --json or -o with {port} in it</source>
        <translation>%1 на нескольких портах: нужен --json или -o с {port} в имени файла</translation>
    </message>
    <message>
        <source>-o needs {port} in it when several ports are read</source>
        <translation>-o: при чтении нескольких портов в имени файла нужен {port}</translation>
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
        <translation>Читает, записывает и сбрасывает к заводским настройкам радиомодемы ZM-21 и ZM-23
из сценариев и на производственных линиях, с тем же диалогом с модемом, что и окно zmconf.

Команды:
  ports                          список последовательных портов, по одному в строке: имя,
                                 available|busy|denied и текст: почему порт нельзя открыть,
                                 описание устройства
  identify                       дождаться модема и вывести его модель и версию
  read [-o ФАЙЛ]                 прочитать параметры и записать их в .cfg (по умолчанию в stdout)
  write ФАЙЛ [--verify]          записать .cfg в модем и сохранить в нём; --verify читает
                                 параметры обратно и даёт ошибку при любом расхождении
  reset [-o ФАЙЛ]                восстановить заводские настройки и записать прочитанный .cfg
  check ФАЙЛ                     прочитать модем и перечислить параметры, отличающиеся от ФАЙЛА
  diff A B                       перечислить параметры, различающиеся в A и B; каждый из них —
                                 .cfg или порт (имя из списка ports или путь /dev/...)
  station ФАЙЛ [--verify] [--report ПУТЬ] [--station ИМЯ] [--operator ИМЯ]
          [--serial-from stdin|prompt] [--require-version [&gt;=]V1.40] [--stop-after N]
          [--allow-missing] [--timeout СЕКУНДЫ]
                                 производственная линия: записывать ФАЙЛ (прочитанный один раз,
                                 при запуске) в каждый подключаемый модем, START и PASS, FAIL,
                                 NO-ANSWER или INTERRUPTED для каждого, до Ctrl+C
  report ФАЙЛ... [--csv]         подсчёт по станциям и сменам из отчётов станции или строки CSV
  defaults --model ZM-21|ZM-23 [-o ФАЙЛ]
                                 заводской .cfg модели, без модема
Командам identify, read, write, reset и check нужен --port (имя из списка ports или путь
к устройству, например /dev/ttyUSB0 или /dev/serial/by-id/...). --port можно указать несколько
раз или задать --all для всех доступных портов, на которых отвечает модем: порты обслуживаются
одновременно, по одной строке результата (или объекту JSON) на порт, а код завершения — худший
из их кодов.

Коды завершения:
  0    выполнено; diff и check: различий нет
  1    команда игнорирована после трёх попыток, --verify нашёл расхождение,
       или diff и check нашли различия
  2    ошибка в командной строке
  3    модем не ответил за время --timeout или перестал отвечать
  4    ошибка порта: порта нет, занят, нет доступа, отключен
  5    ошибка файла: файл не читается, в нём нет модели или модель другая, модем не поддерживается
  130  прервано сигналом SIGINT, SIGTERM, SIGHUP или SIGPIPE (модем сначала возвращается
       в режим передачи данных)</translation>
    </message>
    <message>
        <source>  shift %1 (operator %2, %3 to %4): %5</source>
        <translation>  смена %1 (оператор %2, с %3 по %4): %5</translation>
    </message>
    <message>
        <source> (label %1)</source>
        <translation> (этикетка %1)</translation>
    </message>
    <message>
        <source>%1 (and %2 more)</source>
        <translation>%1 (и ещё %2)</translation>
    </message>
    <message>
        <source>%1 gone</source>
        <translation>порт %1 пропал</translation>
    </message>
    <message>
        <source>%1 is claimed by %2; left alone</source>
        <translation>порт %1 занят станцией %2; не трогаем</translation>
    </message>
    <message>
        <source>%1 lacks %2 setting(s); not started (--allow-missing writes the model's factory values for them)</source>
        <translation>в %1 не хватает параметров: %2; станция не запущена (с --allow-missing для них записываются заводские значения модели)</translation>
    </message>
    <message>
        <source>%1 refused three times, reply &quot;%2&quot;</source>
        <translation>%1 отвергнута три раза, ответ &quot;%2&quot;</translation>
    </message>
    <message>
        <source>%1 unanswered three times</source>
        <translation>%1 три раза без ответа</translation>
    </message>
    <message>
        <source>%1 unit(s) failed one after another; the line is stopped</source>
        <translation>подряд не прошли модемов: %1; линия остановлена</translation>
    </message>
    <message>
        <source>%1 unit(s), %2 passed, %3 failed, %4 without answer, %5 interrupted; yield %6 %</source>
        <translation>модемов: %1, прошли: %2, не прошли: %3, без ответа: %4, прервано: %5; выход годных %6 %</translation>
    </message>
    <message>
        <source>%1 unit(s): %2 PASS, %3 FAIL, %4 NO-ANSWER, %5 INTERRUPTED</source>
        <translation>модемов: %1: PASS %2, FAIL %3, NO-ANSWER %4, INTERRUPTED %5</translation>
    </message>
    <message>
        <source>%1: %2 found; scan its label</source>
        <translation>%1: найден %2; отсканируйте его этикетку</translation>
    </message>
    <message>
        <source>%1: the unit stopped answering; the next one that answers is a new unit</source>
        <translation>%1: модем перестал отвечать; следующий ответивший — новый модем</translation>
    </message>
    <message>
        <source>%1: value %2 unknown to the %3</source>
        <translation>%1: значение %2 неизвестно для %3</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(нет)</translation>
    </message>
    <message>
        <source>, %1 started and never finished</source>
        <translation>, начато и не завершено: %1</translation>
    </message>
    <message>
        <source>--require-version wants a version such as V1.40 or &gt;=V1.40</source>
        <translation>--require-version ожидает версию, например V1.40 или &gt;=V1.40</translation>
    </message>
    <message>
        <source>--serial-from takes stdin or prompt</source>
        <translation>--serial-from принимает stdin или prompt</translation>
    </message>
    <message>
        <source>--stop-after needs a number of units above 0</source>
        <translation>--stop-after требует число модемов больше 0</translation>
    </message>
    <message>
        <source>; FAIL by cause: %1</source>
        <translation>; FAIL по причинам: %1</translation>
    </message>
    <message>
        <source>; yield %1 %</source>
        <translation>; выход годных %1 %</translation>
    </message>
    <message>
        <source>&lt;command&gt; [FILE | A B | FILE...]</source>
        <translation>&lt;команда&gt; [ФАЙЛ | A B | ФАЙЛ...]</translation>
    </message>
    <message>
        <source>a command was given up</source>
        <translation>команда игнорирована</translation>
    </message>
    <message>
        <source>all: %1</source>
        <translation>всего: %1</translation>
    </message>
    <message>
        <source>another station</source>
        <translation>другой станцией</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>не удаётся прочитать %1: %2</translation>
    </message>
    <message>
        <source>cannot write the report %1: %2; not started</source>
        <translation>не удаётся записать отчёт %1: %2; станция не запущена</translation>
    </message>
    <message>
        <source>cannot write the report %1: %2; stopping, no further unit is served</source>
        <translation>не удаётся записать отчёт %1: %2; станция останавливается, больше ни один модем не обслуживается</translation>
    </message>
    <message>
        <source>failed: %1</source>
        <translation>не прошли: %1</translation>
    </message>
    <message>
        <source>firmware %1 found, %2 required</source>
        <translation>найдена прошивка %1, требуется %2</translation>
    </message>
    <message>
        <source>interrupted by a signal</source>
        <translation>прервано сигналом</translation>
    </message>
    <message>
        <source>model %1 found, the file is for %2</source>
        <translation>найдена модель %1, файл для %2</translation>
    </message>
    <message>
        <source>n</source>
        <translation>n</translation>
    </message>
    <message>
        <source>no answer within %1 s</source>
        <translation>нет ответа за %1 с</translation>
    </message>
    <message>
        <source>no modem answered</source>
        <translation>модем не ответил</translation>
    </message>
    <message>
        <source>no more labels on stdin; ending</source>
        <translation>этикетки в stdin кончились; завершение</translation>
    </message>
    <message>
        <source>port %1 is claimed by %2; it was not opened</source>
        <translation>порт %1 занят станцией %2; он не открывался</translation>
    </message>
    <message>
        <source>ports, identify, read, write, reset, check, diff, station, report or defaults.</source>
        <translation>ports, identify, read, write, reset, check, diff, station, report или defaults.</translation>
    </message>
    <message>
        <source>profile SHA-256 %1, station %2</source>
        <translation>профиль SHA-256 %1, станция %2</translation>
    </message>
    <message>
        <source>report needs one or more station report FILEs</source>
        <translation>report требует один или несколько ФАЙЛОВ отчёта станции</translation>
    </message>
    <message>
        <source>report: %1 line(s) skipped, not whole</source>
        <translation>report: пропущено неполных строк: %1</translation>
    </message>
    <message>
        <source>report: one CSV row a unit.</source>
        <translation>report: одна строка CSV на модем.</translation>
    </message>
    <message>
        <source>signal %1, ending</source>
        <translation>сигнал %1, завершение</translation>
    </message>
    <message>
        <source>station %1 (PID %2)</source>
        <translation>%1 (PID %2)</translation>
    </message>
    <message>
        <source>station %1: %2</source>
        <translation>станция %1: %2</translation>
    </message>
    <message>
        <source>station: FAIL a unit of other firmware (V1.40, or &gt;=V1.40).</source>
        <translation>station: FAIL для модема с другой прошивкой (V1.40 или &gt;=V1.40).</translation>
    </message>
    <message>
        <source>station: read each unit's label (serial number) from stdin, one a line, in the order the units answer; prompt also asks for each on stderr.</source>
        <translation>station: читать этикетку (серийный номер) каждого модема из stdin, по одной в строке, в порядке ответа модемов; prompt также запрашивает каждую в stderr.</translation>
    </message>
    <message>
        <source>station: start even though FILE lacks settings (they get the factory values).</source>
        <translation>station: запускаться, даже если в ФАЙЛЕ не хватает параметров (они получают заводские значения).</translation>
    </message>
    <message>
        <source>station: stop the line after &lt;n&gt; units failed one after another.</source>
        <translation>station: остановить линию, когда &lt;n&gt; модемов подряд не прошли.</translation>
    </message>
    <message>
        <source>station: the name the report gives this station (default: the host name).</source>
        <translation>station: имя этой станции в отчёте (по умолчанию имя компьютера).</translation>
    </message>
    <message>
        <source>station: the operator's name, in every report line.</source>
        <translation>station: имя оператора, в каждой строке отчёта.</translation>
    </message>
    <message>
        <source>the file could not be used</source>
        <translation>файл не удалось использовать</translation>
    </message>
    <message>
        <source>the modem stopped answering</source>
        <translation>модем перестал отвечать</translation>
    </message>
    <message>
        <source>the port could not be used</source>
        <translation>порт не удалось использовать</translation>
    </message>
    <message>
        <source>the port was lost</source>
        <translation>порт потерян</translation>
    </message>
    <message>
        <source>unsupported model %1 found</source>
        <translation>найдена неподдерживаемая модель %1</translation>
    </message>
    <message>
        <source>version</source>
        <translation>версия</translation>
    </message>
    <message>
        <source>writing %1 into every modem that appears, read back; Ctrl+C ends</source>
        <translation>запись %1 в каждый подключаемый модем с проверкой чтением; Ctrl+C — завершить</translation>
    </message>
    <message>
        <source>writing %1 into every modem that appears; Ctrl+C ends</source>
        <translation>запись %1 в каждый подключаемый модем; Ctrl+C — завершить</translation>
    </message>
</context>
<context>
    <name>zmcli::CliSession</name>
    <message>
        <source>Ошибка!</source>
        <translation>Ошибка!</translation>
    </message>
    <message>
        <source>Файл конфигурации другого модема</source>
        <translation>Файл конфигурации другого модема</translation>
    </message>
    <message>
        <source> - Подключите модем</source>
        <translation> - Подключите модем</translation>
    </message>
</context>
<context>
    <name>zm::WorkGuard</name>
    <message>
        <source>Установить заводскую</source>
        <translation>Установить заводскую</translation>
    </message>
    <message>
        <source>Установить заводские настройки модема?
Настройки, записанные в модеме, будут заменены заводскими.</source>
        <translation>Установить заводские настройки модема?
Настройки, записанные в модеме, будут заменены заводскими.</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Настройки изменены и не сохранены, не записаны в модем.
Сохранить их в файл перед выходом?</source>
        <translation>Настройки изменены и не сохранены, не записаны в модем.
Сохранить их в файл перед выходом?</translation>
    </message>
    <message>
        <source>Модем подключен: смена модели не отменяется</source>
        <translation>Модем подключен: смена модели не отменяется</translation>
    </message>
    <message>
        <source>Ошибка!</source>
        <translation>Ошибка!</translation>
    </message>
    <message>
        <source>Окно показывает настройки модема; значения из файла не применены.</source>
        <translation>Окно показывает настройки модема; значения из файла не применены.</translation>
    </message>
    <message>
        <source>Подключен модем: </source>
        <translation>Подключен модем: </translation>
    </message>
    <message>
        <source>Файл: </source>
        <translation>Файл: </translation>
    </message>
    <message>
        <source>Файл конфигурации другого модема</source>
        <translation>Файл конфигурации другого модема</translation>
    </message>
    <message>
        <source>Повто&amp;рить</source>
        <translation>Повто&amp;рить</translation>
    </message>
    <message>
        <source>О&amp;тменить</source>
        <translation>О&amp;тменить</translation>
    </message>
</context>
<context>
    <name>zm::SettingHelp</name>
    <message>
        <source>Скорость, с которой модем обменивается данными с подключенным к нему устройством (компьютером, контроллером) по последовательному интерфейсу, бит/с: от 50 до 57600. Она должна совпадать со скоростью порта этого устройства.
Заводская: 9600.</source>
        <translation>Скорость, с которой модем обменивается данными с подключенным к нему устройством (компьютером, контроллером) по последовательному интерфейсу, бит/с: от 50 до 57600. Она должна совпадать со скоростью порта этого устройства.
Заводская: 9600.</translation>
    </message>
    <message>
        <source>Скорость передачи данных по радиоканалу, бит/с: 1200, 2400 или 4800.
Заводская: 1200.</source>
        <translation>Скорость передачи данных по радиоканалу, бит/с: 1200, 2400 или 4800.
Заводская: 1200.</translation>
    </message>
    <message>
        <source>Уровень сигнала, который модем принимает от радиостанции, мВ: от 40 до 2000. Пункт «Соответствует радиостанции» связан с выходным напряжением: выбранный в одном из двух списков, он выбирается и в другом.
Заводское: «Соответствует радиостанции».</source>
        <translation>Уровень сигнала, который модем принимает от радиостанции, мВ: от 40 до 2000. Пункт «Соответствует радиостанции» связан с выходным напряжением: выбранный в одном из двух списков, он выбирается и в другом.
Заводское: «Соответствует радиостанции».</translation>
    </message>
    <message>
        <source>Уровень сигнала, который модем подает на радиостанцию, мВ: от 850 (1700) до 100 (200). Пункт «Соответствует радиостанции» связан с входным напряжением: выбранный в одном из двух списков, он выбирается и в другом.
Заводское: «Соответствует радиостанции».</source>
        <translation>Уровень сигнала, который модем подает на радиостанцию, мВ: от 850 (1700) до 100 (200). Пункт «Соответствует радиостанции» связан с входным напряжением: выбранный в одном из двух списков, он выбирается и в другом.
Заводское: «Соответствует радиостанции».</translation>
    </message>
    <message>
        <source>Длина кадра, которым модем передает данные в «прозрачном» режиме, байт: 16, 32, 64, 128 или 250. Выбирается только в «прозрачном» режиме обмена.
Заводская: 250.</source>
        <translation>Длина кадра, которым модем передает данные в «прозрачном» режиме, байт: 16, 32, 64, 128 или 250. Выбирается только в «прозрачном» режиме обмена.
Заводская: 250.</translation>
    </message>
    <message>
        <source>Как модем передает данные: «Прозрачный режим» (кадрами заданной длины) или «Буферизация кадров» (длина кадра тогда не выбирается).
Заводской: «Прозрачный режим».</source>
        <translation>Как модем передает данные: «Прозрачный режим» (кадрами заданной длины) или «Буферизация кадров» (длина кадра тогда не выбирается).
Заводской: «Прозрачный режим».</translation>
    </message>
    <message>
        <source>Последовательный интерфейс, по которому модем обменивается данными с устройством: RS-485 или RS-232. Управление RTS/CTS есть только у RS-232.
Заводской: RS-232.</source>
        <translation>Последовательный интерфейс, по которому модем обменивается данными с устройством: RS-485 или RS-232. Управление RTS/CTS есть только у RS-232.
Заводской: RS-232.</translation>
    </message>
    <message>
        <source>Проверка четности каждого байта на последовательном интерфейсе: отсутствует, четность или нечетность. Должна совпадать с настройкой подключенного устройства.
Заводская: проверка отсутствует.</source>
        <translation>Проверка четности каждого байта на последовательном интерфейсе: отсутствует, четность или нечетность. Должна совпадать с настройкой подключенного устройства.
Заводская: проверка отсутствует.</translation>
    </message>
    <message>
        <source>Управление потоком данных по линиям RTS и CTS последовательного интерфейса: включено (флажок стоит) или выключено. Доступно только с интерфейсом RS-232.
Заводское: выключено.</source>
        <translation>Управление потоком данных по линиям RTS и CTS последовательного интерфейса: включено (флажок стоит) или выключено. Доступно только с интерфейсом RS-232.
Заводское: выключено.</translation>
    </message>
    <message>
        <source>Контроль ошибок: проверка включена или выключена. В окне этой настройки нет: ее значение читается из модема, записывается обратно и сохраняется в файле конфигурации.
Заводской: проверка включена.</source>
        <translation>Контроль ошибок: проверка включена или выключена. В окне этой настройки нет: ее значение читается из модема, записывается обратно и сохраняется в файле конфигурации.
Заводской: проверка включена.</translation>
    </message>
    <message>
        <source>Время работы передатчика радиостанции: число от 0 до 255. В окне этой настройки нет: ее значение читается из модема, записывается обратно и сохраняется в файле конфигурации.
Заводское: 0.</source>
        <translation>Время работы передатчика радиостанции: число от 0 до 255. В окне этой настройки нет: ее значение читается из модема, записывается обратно и сохраняется в файле конфигурации.
Заводское: 0.</translation>
    </message>
    <message>
        <source>Время работы последовательного интерфейса: число от 0 до 255. В окне этой настройки нет: ее значение читается из модема, записывается обратно и сохраняется в файле конфигурации.
Заводское: 0.</source>
        <translation>Время работы последовательного интерфейса: число от 0 до 255. В окне этой настройки нет: ее значение читается из модема, записывается обратно и сохраняется в файле конфигурации.
Заводское: 0.</translation>
    </message>
    <message>
        <source>Время включения радиостанции, мс: от 0 до 1260 с шагом 20. Набранное число округляется до ближайшего шага (половина шага — вверх) по Enter, при выходе из поля и кнопками вверх/вниз. Вместо 0 показывается «Соответствует радиостанции».
Заводское: 0.</source>
        <translation>Время включения радиостанции, мс: от 0 до 1260 с шагом 20. Набранное число округляется до ближайшего шага (половина шага — вверх) по Enter, при выходе из поля и кнопками вверх/вниз. Вместо 0 показывается «Соответствует радиостанции».
Заводское: 0.</translation>
    </message>
    <message>
        <source>Разрешение обмена и список разрешенных адресов: «cо всеми» — модем обменивается с любой станцией; «c адресным листом» — только со станциями из списка. В список входит до 32 адресов от 1 до 254: наберите адрес и нажмите Enter, Delete удаляет выбранный.
Заводское: обмен со всеми, список пуст.</source>
        <translation>Разрешение обмена и список разрешенных адресов: «cо всеми» — модем обменивается с любой станцией; «c адресным листом» — только со станциями из списка. В список входит до 32 адресов от 1 до 254: наберите адрес и нажмите Enter, Delete удаляет выбранный.
Заводское: обмен со всеми, список пуст.</translation>
    </message>
    <message>
        <source>Скорость, с которой модем обменивается данными с подключенным к нему устройством (компьютером, контроллером) по интерфейсу RS-232, бит/с: от 2400 до 57600. Она должна совпадать со скоростью порта этого устройства.
Заводская: 9600.</source>
        <translation>Скорость, с которой модем обменивается данными с подключенным к нему устройством (компьютером, контроллером) по интерфейсу RS-232, бит/с: от 2400 до 57600. Она должна совпадать со скоростью порта этого устройства.
Заводская: 9600.</translation>
    </message>
    <message>
        <source>Скорость передачи данных по радиоканалу, бит/с: 300, 1200, 2400, 4800 или 9600. У каждого адреса списка есть и своя скорость обмена.
Заводская: 1200.</source>
        <translation>Скорость передачи данных по радиоканалу, бит/с: 300, 1200, 2400, 4800 или 9600. У каждого адреса списка есть и своя скорость обмена.
Заводская: 1200.</translation>
    </message>
    <message>
        <source>Уровень сигнала, который модем подает на радиостанцию, мВ: от 0 до 500 с шагом 10. Набранное число округляется до ближайшего шага (половина шага — вверх) по Enter, при выходе из поля и кнопками вверх/вниз. Вместо 0 показывается «Соответствует радиостанции».
Заводское: 0.</source>
        <translation>Уровень сигнала, который модем подает на радиостанцию, мВ: от 0 до 500 с шагом 10. Набранное число округляется до ближайшего шага (половина шага — вверх) по Enter, при выходе из поля и кнопками вверх/вниз. Вместо 0 показывается «Соответствует радиостанции».
Заводское: 0.</translation>
    </message>
    <message>
        <source>С кем модем обменивается данными: «cо всеми» — с любой станцией; «c адресным листом» — только со станциями из списка адресов.
Заводское: «cо всеми».</source>
        <translation>С кем модем обменивается данными: «cо всеми» — с любой станцией; «c адресным листом» — только со станциями из списка адресов.
Заводское: «cо всеми».</translation>
    </message>
    <message>
        <source>Как модем передает данные: «Прозрачный режим» или «Буферизация кадров».
Заводской: «Прозрачный режим».</source>
        <translation>Как модем передает данные: «Прозрачный режим» или «Буферизация кадров».
Заводской: «Прозрачный режим».</translation>
    </message>
    <message>
        <source>Управление потоком данных по линиям RTS и CTS интерфейса RS-232: включено (флажок стоит) или выключено.
Заводское: включено.</source>
        <translation>Управление потоком данных по линиям RTS и CTS интерфейса RS-232: включено (флажок стоит) или выключено.
Заводское: включено.</translation>
    </message>
    <message>
        <source>Список разрешенных адресов: до 254 адресов станций от 1 до 254, у каждого своя скорость обмена (300, 1200, 2400, 4800 или 9600 бит/с). Он действует, когда разрешен обмен «c адресным листом». Наберите адрес и нажмите Enter, затем выберите скорость; Delete удаляет выбранный адрес.
Заводской: список пуст.</source>
        <translation>Список разрешенных адресов: до 254 адресов станций от 1 до 254, у каждого своя скорость обмена (300, 1200, 2400, 4800 или 9600 бит/с). Он действует, когда разрешен обмен «c адресным листом». Наберите адрес и нажмите Enter, затем выберите скорость; Delete удаляет выбранный адрес.
Заводской: список пуст.</translation>
    </message>
    <message>
        <source>У модема %1 этой настройки нет.</source>
        <translation>У модема %1 этой настройки нет.</translation>
    </message>
</context>
<context>
    <name>zmconf</name>
    <message>
        <source>zmconf: --lang принимает ru или en
</source>
        <translation>zmconf: --lang принимает ru или en
</translation>
    </message>
    <message>
        <source>Конфигуратор радиомодемов ЗМ-21 и ЗМ-23.</source>
        <translation>Конфигуратор радиомодемов ЗМ-21 и ЗМ-23.</translation>
    </message>
    <message>
        <source>Открыть при запуске последовательный порт &lt;имя&gt; (например, ttyUSB0); auto — найти модем.</source>
        <translation>Открыть при запуске последовательный порт &lt;имя&gt; (например, ttyUSB0); auto — найти модем.</translation>
    </message>
    <message>
        <source>имя</source>
        <translation>имя</translation>
    </message>
    <message>
        <source>Язык окна: ru или en (по умолчанию по локали: русский для ru_*, C, POSIX или без локали, английский для любой другой).</source>
        <translation>Язык окна: ru или en (по умолчанию по локали: русский для ru_*, C, POSIX или без локали, английский для любой другой).</translation>
    </message>
    <message>
        <source>файл</source>
        <translation>файл</translation>
    </message>
    <message>
        <source>Открыть этот файл конфигурации (.cfg), когда окно будет показано.</source>
        <translation>Открыть этот файл конфигурации (.cfg), когда окно будет показано.</translation>
    </message>
    <message>
        <source>[файл]</source>
        <translation>[файл]</translation>
    </message>
</context>
</TS>
