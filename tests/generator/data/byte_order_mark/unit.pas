unit Grüße;
interface
procedure Zähle(A: Integer);
implementation
