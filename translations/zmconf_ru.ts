<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="ru">
<context>
    <name>TConfForm</name>
    <message>
        <source>Конфигуратор модемов ТАРН серии ЗМ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Файл </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Открыть конфигурацию</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить конфигурацию</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выход</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Последние файлы </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Порт </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Модем </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ЗМ-21</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ЗМ-23</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Терминал </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> О программе </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Интерфейс радиостанции</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Входное напряжение, мВ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выходное напряжение, мВ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Скорость обмена, бит/с</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Время включения, мсек</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Последовательный интерфейс</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Протокол</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Длина кадра, байт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Разрешение обмена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cо всеми</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>c адресным листом</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Конфигурация модема</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Установить заводскую</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Прочитать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Записать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отключить модем</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Модем не подключен</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Состояние модема</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Порт:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не выбран</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Тип модема:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Состояние:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Порт </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> не найден</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ошибка!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>О программе</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Конфигуратор модемов серии ЗМ
              (версия 1.4)

Поддерживаемые модемы:
ЗМ-21     (версии 1.4 и ниже)
ЗМ-23     (версии 1.8)

</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSerialDevice</name>
    <message>
        <source>Не выбран</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Добавьте пользователя в группу dialout (sudo usermod -aG dialout $USER) и войдите в систему заново.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Невозможно открыть порт </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ошибка!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>: ожидание</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Порт </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> пропал. Когда это устройство появится снова, порт будет открыт с теми же настройками.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTerminalForm</name>
    <message>
        <source>Терминал</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Шестнадцатеричный вид</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Метки &amp;времени</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Скрыть &amp;опросы модема</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Конец строки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;CR LF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Без конца строки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Предел обмена…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Сохранить обмен…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Записывать обмен в файл…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Предел обмена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> КБ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>без предела</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Хранить не больше:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Старые строки уходят из окна, из истории
и из сохраняемого обмена.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить обмен</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Журналы обмена (*.log);;Все файлы (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось сохранить обмен в файл %1:
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Записывать обмен в файл</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось открыть файл %1:
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Запись обмена в файл %1 остановлена:
%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zm::AddressGrid</name>
    <message>
        <source>  Адрес</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   Скорость</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не более 32 адресов, диапазон адресов 1-254</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Разрешение сетевого обмена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Установка индивидуальной скорости обмена</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zm::AddressParam</name>
    <message>
        <source>Диапазон адресов 1-254</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Максимальное количество адресов: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Неверный параметр</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ошибка!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zm::CompareCommands</name>
    <message>
        <source>Модем </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Различий нет.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Параметр</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Модель</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, адрес %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>не в списке</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>нет</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>в списке (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сравнить с файлом...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сравнить с модемом</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Проверять после записи</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сравнить с файлом</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файлы конфигурации (*.cfg);;Все файлы (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сравнение с файлом</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Окно</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сравнение с модемом</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Модем не принял параметры</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Записано</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zm::ConfigFile</name>
    <message>
        <source>Ошибка!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ошибка открытия файла конфигурации</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Это папка, а не файл.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Это именованный канал (FIFO), а не файл.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Это файл устройства, а не обычный файл.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Это сокет, а не файл.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Это не обычный файл.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файл пустой</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файл конфигурации другого модема</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Неизвестный файл конфигурации</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Внимание!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zm::ConfigFileCommands</name>
    <message>
        <source>Открыть файл с конфигурацией</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить конфигурацию в файл</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось сохранить файл конфигурации

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ошибка!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zm::DeviceMap</name>
    <message>
        <source>занят</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>нет доступа</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> — группа </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (войдите в систему заново)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>его нет</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>папка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>обычный файл</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>канал FIFO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>сокет</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>блочное устройство</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>устройство, не являющееся терминалом</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> — не терминал (</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>); порт должен вести к последовательному порту или псевдотерминалу, в него ничего не записано.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zm::ModemDialogue</name>
    <message>
        <source>    Подключите модем               </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ожидание подключения модема</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Обработка ошибки...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Модем отключен</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Чтение конфигурации</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сброс настроек</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Запись конфигурации</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Передача параметров</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сброс не завершен</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Запись не завершена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Модем готов</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zm::OutcomeText</name>
    <message>
        <source>Чтение конфигурации</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Запись конфигурации</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сброс настроек</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ошибка!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не указан СОМ-порт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Операция прервана!

Восстановить соединение?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Восстановить соединение?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отсутствует связь с модемом</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    Ошибка выполнения команды!
    </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

Пожалуйста, свяжитесь с разработчиком
        см. файл </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Команда игнорирована

Продолжить операцию?   </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ошибка выполнения команды!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  Обнаруженный модем </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

программой не поддерживается</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ошибка подключения модема!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Порт </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> отключен!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> отключен!

Операция прервана!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zm::PortMenu</name>
    <message>
        <source>Отключен</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ожидание</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zm::SettingsText</name>
    <message>
        <source>, строка </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Модем сообщил значения</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>В файле </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> есть значения</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, которых нет у модели </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

Эти параметры сохранили прежние значения.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> нет параметров:

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

Они сохранили прежние значения.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zm::params</name>
    <message>
        <source>Список разрешенных адресов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Соответствует радиостанции</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;Прозрачный режим&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Буферизация кадров</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Проверка отсутствует</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Проверка четности</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Проверка нечетности</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Управление RTS/CTS выключено</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Управление RTS/CTS включено</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Проверка выключена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Проверка вкючена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cо всеми</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>c адресным листом</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Скорость обмена по последовательному интерфейсу</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Скорость обмена по радиоканалу</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Входное напряжение интерфейса радиостанции</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выходное напряжение интерфейса радиостанции</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Длина кадра в &quot;прозрачном&quot; режиме</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Режим обмена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Активный интерфейс</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Контроль четности</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Управление RTS/CTS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Контроль ошибок</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Время работы передатчика радиостанции</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Время работы последовательного интерфейса</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Время включения радиостанции</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Разрешение обмена</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zmcli::CliSession</name>
    <message>
        <source>Порт </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> не найден</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ошибка!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файл конфигурации другого модема</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> - Подключите модем</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
