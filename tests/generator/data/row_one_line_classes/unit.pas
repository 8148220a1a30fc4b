unit Rows;
interface
uses SysUtils;
type
  TFoo = class;
  TFooClass = class of TFoo;
  EParseError = class(Exception);
  EOther = class(EParseError) end;
  TFoo = class(TObject)
    procedure Run;
  end;
implementation
end.
