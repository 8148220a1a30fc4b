unit OldSettings;
{ Settings without the templates of the newer kinds: records, interfaces, helpers, types and
  constants are passed over, and nothing of them is filed as a unit routine. }
interface
const
  Limit = 10;
type
  TKind = (kOne, kTwo);
  IRunner = interface
    ['{00000000-0000-0000-0000-00000000000A}']
    procedure Run;
  end;
  TPair = record
    A, B: Integer;
    function Sum: Integer;
  end;
  TNameHelper = record helper for string
    function Upper: string;
  end;
  TWorker = class(TObject)
  public
    procedure Work;
  end;
function Start: Boolean;
implementation
end.
