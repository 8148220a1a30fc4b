unit Rows;
interface
type
  IShowable = interface
    ['{00000000-0000-0000-0000-000000000001}']
    function Show: string;
  end;
implementation
end.
