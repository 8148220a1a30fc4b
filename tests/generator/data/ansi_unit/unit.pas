unit Grüße;
interface
procedure Zähle(const S: string = '€   Ã¼');
implementation
