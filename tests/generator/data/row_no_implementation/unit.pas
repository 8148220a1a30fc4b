unit Rows;
interface
type
  TA = class
    procedure Run;
  end;
procedure Go;
