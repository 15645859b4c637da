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
    <name>zmcli::CliSession</name>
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
    <message>
        <source>Файл конфигурации другого модема</source>
        <translation>Файл конфигурации другого модема</translation>
    </message>
    <message>
        <source> - Подключите модем</source>
        <translation> - Подключите модем</translation>
    </message>
</context>
</TS>
