unit Привет;
interface
procedure Скажи(const S: string = 'Пёс ü € ё');
procedure Bad(const S: string = '��(�');
implementation
